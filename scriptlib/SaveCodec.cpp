/*
 * Both conversions hand back their input unchanged and ignore the key byte.
 */
#include "scriptlib/SaveCodec.h"

std::string SaveCodec::encodeSaveData(const std::string& text, unsigned char) {
    return text;
}

std::string SaveCodec::decodeSaveData(const std::string& data, unsigned char) {
    return data;
}
