#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The escaping rules of the XML library: pairs of texts (decoded form, encoded form) in
// registration order. A new table holds the five standard entities; scripts add more with
// xml.registerCode. One table, shared(), serves every interpreter state of the process.
class XmlCodeTable {
  public:
    XmlCodeTable();

    // The process-wide table.
    static XmlCodeTable& shared();

    // Appends a pair; false (nothing changes) when a pair with this decoded form exists.
    bool add(std::string_view decoded, std::string_view encoded);
    std::size_t size() const { return mPairs.size(); }
    const std::pair<std::string, std::string>& pair(std::size_t i) const { return mPairs[i]; }

    // Whether decode() could change text (it holds a reference or an encoded form's first
    // byte); texts without one are used as they stand.
    bool mayDecode(std::string_view text) const;
    // Numeric references "&#NNN;" (exactly three digits) become the byte NNN mod 256 up to
    // the first "&#" of another form; then every pair, last registered first, turns its
    // encoded form back into its decoded form.
    void decode(std::string_view text, std::string& out) const;
    // The same, with a second buffer of the caller's for the intermediate texts.
    void decode(std::string_view text, std::string& out, std::string& scratch) const;
    // Every pair, in registration order, turns its decoded form into its encoded form; then
    // every byte of 128 or more becomes "&#NNN;".
    void encode(std::string_view text, std::string& out) const;

  private:
    void decodeEntities(std::string_view text, std::string& out) const;

    std::vector<std::pair<std::string, std::string>> mPairs;
    bool mTrigger[256];
    std::size_t mTriggerCount = 0;
    // Whether every encoded form is an entity ("&name;", no other "&" or ";") and no decoded
    // form holds a byte of an earlier pair's encoded form. Then no replacement can make or
    // break a match of a later one, and one pass over the text gives the same result as one
    // pass per pair.
    bool mEntityShaped = true;
    bool mEncodedBytes[256];
};
