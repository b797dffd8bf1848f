/*
 * Turns a binary property list into a tree of PlistValue. ReadBinaryPlist starts at the trailer,
 * checks the sizes and the offset table, and gives the checked offsets to an ObjectReader. That
 * reader follows references from the top object, going down through Array and Dict and back into
 * Read for each element. Its counters and its path of open collections are shared by the whole
 * walk, so one reader serves one document. The first error stops everything and leaves the
 * caller's root as it was.
 */
#include "formats/binary_plist.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats/text_lines.h"

namespace formats {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

// The bytes after the header, up to the offset table; reads past its end
// fail.
class ObjectReader {
 public:
  // offsets: each object's, every one checked to lie before the table.
  ObjectReader(std::string_view content, std::size_t end, unsigned refSize, const std::vector<std::uint64_t>& offsets)
      : content_(content), end_(end), refSize_(refSize), offsets_(offsets) {}

  // ref must be a valid index into the offsets: Read uses it unchecked. ReadBinaryPlist checks the
  // top one, and Ref checks those found inside objects.
  bool Object(std::uint64_t ref, PlistValue& value, ReadError& error) { return Read(ref, 0, value, error); }

 private:
  // Compares with end_ - at because at + count could wrap for a huge count; at <= end_ must be
  // tested first so that the subtraction cannot. With end_ 100 and at 98, a count of 2 passes and
  // 3 fails.
  bool Bytes(std::size_t at, std::size_t count) const { return at >= kHeaderSize && at <= end_ && count <= end_ - at; }

  // Checks no bounds, so the caller must have done it. The bytes 01 02 give 0x0102, or 258; the
  // cast to unsigned char keeps bytes from 80 up from being sign-extended.
  std::uint64_t BigEndian(std::size_t at, std::size_t count) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(content_[at + i]);
    return v;
  }

  // The count in a marker's low nibble, or the integer object after it
  // when the nibble is 15; at moves past what it read.
  bool Count(unsigned nibble, std::size_t& at, std::uint64_t& count, ReadError& error) const {
    if (nibble != 0xF) {
      count = nibble;
      return true;
    }
    if (!Bytes(at, 1)) return Fail(error, 0, "binary property list: a length runs past the objects");
    const auto marker = static_cast<unsigned char>(content_[at]);
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
      return Fail(error, 0, "binary property list: a length is not an integer");
    // The low nibble is a power of two: the bytes 11 01 00 are a 2-byte integer, so count is 256
    // and at moves on by 3.
    const std::size_t size = std::size_t{1} << (marker & 0x0F);
    if (!Bytes(at + 1, size)) return Fail(error, 0, "binary property list: a length runs past the objects");
    count = BigEndian(at + 1, size);
    at += 1 + size;
    return true;
  }

  // The bytes themselves were checked by Read for the whole collection; only the value is checked
  // here, so that offsets_[ref] exists.
  bool Ref(std::size_t at, std::uint64_t& ref, ReadError& error) const {
    ref = BigEndian(at, refSize_);
    if (ref >= offsets_.size()) return Fail(error, 0, "binary property list: a reference to no object");
    return true;
  }

  // The lead byte tells the length and each following byte carries six bits: U+00E9 becomes C3 A9.
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // UTF-16 big-endian; an unpaired surrogate becomes U+FFFD.
  std::string Utf16(std::size_t at, std::uint64_t units) const {
    std::string out;
    for (std::uint64_t i = 0; i < units; ++i) {
      std::uint32_t cp = static_cast<std::uint32_t>(BigEndian(at + 2 * i, 2));
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units) {
        const auto low = static_cast<std::uint32_t>(BigEndian(at + 2 * (i + 1), 2));
        if (low >= 0xDC00 && low < 0xE000) {
          // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
          // extra ++i skips the low half.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
      // A joined pair is at least 0x10000 by now, so only a lone half can still be in this range.
      if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
      AppendUtf8(out, cp);
    }
    return out;
  }

  bool Read(std::uint64_t ref, int depth, PlistValue& value, ReadError& error) {
    using Kind = PlistValue::Kind;
    // Counts reads, not distinct objects. Arrays that each refer twice to the next one double the
    // work at every level, so ten levels already make over a thousand values.
    if (++values_ > kMaxPlistValues)
      return Fail(error, 0, "binary property list: more than " + std::to_string(kMaxPlistValues) + " values");
    // Only the collections around this object are on the path, so two siblings may share an object
    // while a reference to an ancestor is refused.
    for (const std::uint64_t open : path_)
      if (open == ref) return Fail(error, 0, "binary property list: an object holds itself");
    std::size_t at = static_cast<std::size_t>(offsets_[ref]);
    if (!Bytes(at, 1)) return Fail(error, 0, "binary property list: an object's offset is outside the objects");
    const auto marker = static_cast<unsigned char>(content_[at++]);
    const unsigned type = marker >> 4, nibble = marker & 0x0F;
    switch (type) {
      case 0x0:  // null, false, true, fill
        // Null and fill set nothing: value stays as the caller made it. The same holds for dates,
        // data and UIDs below, which are only checked for their length.
        if (nibble == 0x8 || nibble == 0x9) value.kind = Kind::Boolean, value.number = nibble == 0x9;
        return true;
      case 0x1: {  // integer of 1, 2, 4 or 8 bytes; 8 are signed
        if (nibble > 3) return Fail(error, 0, "binary property list: an integer wider than 8 bytes");
        const std::size_t size = std::size_t{1} << nibble;
        if (!Bytes(at, size)) return Fail(error, 0, "binary property list: an integer runs past the objects");
        const std::uint64_t bits = BigEndian(at, size);
        value.kind = Kind::Integer;
        // Shorter integers are unsigned: a single byte FF is 255, but eight of them are -1. As a
        // double, whole numbers are exact up to 2^53.
        value.number = size == 8 ? static_cast<double>(static_cast<std::int64_t>(bits)) : static_cast<double>(bits);
        return true;
      }
      case 0x2: {  // real of 4 or 8 bytes
        if (nibble != 2 && nibble != 3) return Fail(error, 0, "binary property list: a real of another width");
        const std::size_t size = std::size_t{1} << nibble;
        if (!Bytes(at, size)) return Fail(error, 0, "binary property list: a real runs past the objects");
        const std::uint64_t bits = BigEndian(at, size);
        value.kind = Kind::Real;
        // BigEndian has already put the bytes in order, so the bits can be copied as they are into
        // the floating-point type of the same size.
        if (size == 4) {
          const auto narrow = static_cast<std::uint32_t>(bits);
          float f;
          std::memcpy(&f, &narrow, sizeof f);
          value.number = f;
        } else {
          double d;
          std::memcpy(&d, &bits, sizeof d);
          value.number = d;
        }
        return true;
      }
      case 0x3:  // date
        if (marker != 0x33 || !Bytes(at, 8)) return Fail(error, 0, "binary property list: a bad date");
        return true;
      case 0x4:    // data
      case 0x5:    // ASCII string
      case 0x6: {  // UTF-16 string
        std::uint64_t count;
        if (!Count(nibble, at, count, error)) return false;
        const std::uint64_t unit = type == 0x6 ? 2 : 1;
        // The division comes first so that count * unit cannot wrap: 2^63 UTF-16 units would
        // otherwise come to 0 bytes and pass.
        if (count > (end_ - std::min(at, end_)) / unit || !Bytes(at, static_cast<std::size_t>(count * unit)))
          return Fail(error, 0, "binary property list: a string or data runs past the objects");
        // Added up before the text is built, so a string over the limit is never made. Data is
        // left out because it is not copied.
        if (type != 0x4 && (stringBytes_ += static_cast<std::size_t>(count * unit)) > kMaxPlistStringBytes)
          return Fail(error, 0,
                      "binary property list: more than " + std::to_string(kMaxPlistStringBytes) +
                          " bytes of strings, each counted where it is used");
        if (type == 0x5) {
          value.kind = Kind::String;
          // Meant to be ASCII; a byte above it is taken as Latin-1.
          for (std::uint64_t i = 0; i < count; ++i)
            AppendUtf8(value.text, static_cast<unsigned char>(content_[at + static_cast<std::size_t>(i)]));
        } else if (type == 0x6) {
          value.kind = Kind::String;
          value.text = Utf16(at, count);
        }
        return true;
      }
      case 0x8:  // UID
        // The nibble is the length less one, so 0 means one byte.
        if (!Bytes(at, nibble + 1u)) return Fail(error, 0, "binary property list: a UID runs past the objects");
        return true;
      case 0xA:    // array
      case 0xC:    // set
      case 0xD: {  // dictionary: the keys' references, then the values'
        std::uint64_t count;
        if (!Count(nibble, at, count, error)) return false;
        const std::uint64_t refs = type == 0xD ? 2 : 1;
        // All the references are checked here in one go, which Array and Dict rely on. A
        // dictionary of 3 pairs with 2-byte references needs 3 * 2 * 2 = 12 bytes.
        if (count > (end_ - std::min(at, end_)) / refSize_ / refs ||
            !Bytes(at, static_cast<std::size_t>(count * refs * refSize_)))
          return Fail(error, 0, "binary property list: a collection runs past the objects");
        // Limits the recursion. Only collections are refused at this depth; a plain value there is
        // still read.
        if (depth >= kMaxPlistDepth)
          return Fail(error, 0, "the property list nests more than " + std::to_string(kMaxPlistDepth) + " levels deep");
        // The result is kept until after the pop, so the path matches the open collections on
        // failure too.
        path_.push_back(ref);
        const bool read = type == 0xD ? Dict(at, count, depth, value, error) : Array(at, count, depth, value, error);
        path_.pop_back();
        return read;
      }
      default: return Fail(error, 0, "binary property list: an object of unknown type " + std::to_string(type));
    }
  }

  bool Array(std::size_t at, std::uint64_t count, int depth, PlistValue& value, ReadError& error) {
    value.kind = PlistValue::Kind::Array;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t item;
      if (!Ref(at + static_cast<std::size_t>(i) * refSize_, item, error)) return false;
      value.items.emplace_back();
      // The reference to the last item stays valid during the call, because nested reads add to
      // that item's own vectors and not to this one.
      if (!Read(item, depth + 1, value.items.back(), error)) return false;
    }
    return true;
  }

  bool Dict(std::size_t at, std::uint64_t count, int depth, PlistValue& value, ReadError& error) {
    value.kind = PlistValue::Kind::Dict;
    // With at 100, 3 pairs and 2-byte references, the values start at 106; pair 1 has its key at
    // 102 and its value at 108.
    const std::size_t values = at + static_cast<std::size_t>(count) * refSize_;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t keyRef, itemRef;
      if (!Ref(at + static_cast<std::size_t>(i) * refSize_, keyRef, error) ||
          !Ref(values + static_cast<std::size_t>(i) * refSize_, itemRef, error))
        return false;
      PlistValue key;
      // Keys go through Read as well, so they count towards the limits on values and strings.
      if (!Read(keyRef, depth + 1, key, error)) return false;
      if (key.kind != PlistValue::Kind::String)
        return Fail(error, 0, "binary property list: a dictionary key is not a string");
      // keys[i] belongs to items[i], so both must grow together. A repeated key is added again,
      // not merged.
      value.keys.push_back(std::move(key.text));
      value.items.emplace_back();
      if (!Read(itemRef, depth + 1, value.items.back(), error)) return false;
    }
    return true;
  }

  std::string_view content_;
  std::size_t end_;  // where the offset table starts
  unsigned refSize_;
  // Only a reference: the vector must outlive the reader.
  const std::vector<std::uint64_t>& offsets_;
  std::vector<std::uint64_t> path_;  // the collections being read, outermost first
  std::size_t values_ = 0;
  std::size_t stringBytes_ = 0;
};

}  // namespace

bool ReadBinaryPlist(std::string_view content, PlistValue& root, ReadError& error) {
  // The 1 is for the smallest possible object, a lone marker byte. The size must be known before
  // the trailer is located, or the subtraction below would wrap.
  if (content.size() < kHeaderSize + 1 + kTrailerSize || content.substr(0, kHeaderSize) != "bplist00")
    return Fail(error, 0, "not a binary property list (bplist00)");
  const std::size_t trailer = content.size() - kTrailerSize;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(content[at]); };
  const auto u64 = [&](std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | byte(at + i);
    return v;
  };
  const unsigned offsetSize = byte(trailer + 6), refSize = byte(trailer + 7);
  const std::uint64_t objectCount = u64(trailer + 8), top = u64(trailer + 16), tableAt = u64(trailer + 24);
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8)
    return Fail(error, 0, "binary property list: the trailer's sizes are not 1 to 8 bytes");
  // Dividing the room by the entry size avoids an overflowing product and also bounds the vector
  // below by the size of the file: 20 bytes of table hold at most 10 offsets of 2 bytes.
  if (tableAt < kHeaderSize + 1 || tableAt > trailer || objectCount == 0 ||
      objectCount > (trailer - tableAt) / offsetSize)
    return Fail(error, 0, "binary property list: the offset table is not inside the file");
  if (top >= objectCount) return Fail(error, 0, "binary property list: the top object is not in the table");
  std::vector<std::uint64_t> offsets(static_cast<std::size_t>(objectCount));
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < offsetSize; ++k)
      v = (v << 8) | byte(static_cast<std::size_t>(tableAt) + i * offsetSize + k);
    // Offsets count from the start of the file, header included, so 8 is the lowest valid one.
    if (v < kHeaderSize || v >= tableAt)
      return Fail(error, 0, "binary property list: an object's offset is outside the objects");
    offsets[i] = v;
  }
  ObjectReader reader(content, static_cast<std::size_t>(tableAt), refSize, offsets);
  // Read into a local value first, so that root changes only on success.
  PlistValue value;
  if (!reader.Object(top, value, error)) return false;
  root = std::move(value);
  return true;
}

}  // namespace formats
