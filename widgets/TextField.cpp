/*
 * Builds the script text field on the library's field with nothing added.
 */
#include "widgets/TextField.h"

TextField::TextField() = default;
