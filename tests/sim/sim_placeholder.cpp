// placeholder so the simulation library is never empty
