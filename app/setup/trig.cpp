/*
 * Constructs the trigger window as a tool form, passing itself to Combo3.
 */
#include "app/setup/trig.h"

namespace setup {

trig::trig() : tk::Form(tk::FormKind::Tool), Combo3(*this) {}

} // namespace setup
