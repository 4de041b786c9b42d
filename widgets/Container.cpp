/*
 * Starts the script Container transparent by clearing the library's opaque flag.
 */
#include "widgets/Container.h"

Container::Container() {
    setOpaque(false);
}
