// The forms-and-controls layer.
