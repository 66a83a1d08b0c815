/*
 * Keeps the one shared set of hooks, created on first use.
 */
#include "app/model/services.h"

namespace model {

Services& Hooks() {
    static Services services;
    return services;
}

} // namespace model
