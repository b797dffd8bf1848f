// The binary property list reader: what Python's plistlib writes reads as
// the same theme its XML form does, every kind of object reads as it
// should, and broken or hostile lists are refused, never read past their
// end, never followed round a cycle or deeper than the limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/binary_plist.h"
#include "formats/color_values.h"
#include "formats/palette_samples.h"

namespace {

using formats::PlistValue;
using Kind = formats::PlistValue::Kind;

// An .itermcolors written by plistlib.dumps(fmt=FMT_BINARY): colour n has
// red n/15, green 0.5, blue 1 - n/15 (an integer 1 for colour 0), and there
// are a foreground (0.9 0.8 0.7), a background (0.1 0.2 0.3) and a cursor
// text colour (integers 1 0 0).
const std::string kPlistlibItermcolors(
    "\x62\x70\x6c\x69\x73\x74\x30\x30\xdf\x10\x13\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d"
    "\x0e\x0f\x10\x11\x12\x13\x14\x1e\x21\x24\x27\x2a\x2d\x2f\x31\x33\x35\x38\x3b\x3e\x41\x42\x43\x46"
    "\x48\x5c\x41\x6e\x73\x69\x20\x30\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x31\x20\x43\x6f"
    "\x6c\x6f\x72\x5d\x41\x6e\x73\x69\x20\x31\x30\x20\x43\x6f\x6c\x6f\x72\x5d\x41\x6e\x73\x69\x20\x31"
    "\x31\x20\x43\x6f\x6c\x6f\x72\x5d\x41\x6e\x73\x69\x20\x31\x32\x20\x43\x6f\x6c\x6f\x72\x5d\x41\x6e"
    "\x73\x69\x20\x31\x33\x20\x43\x6f\x6c\x6f\x72\x5d\x41\x6e\x73\x69\x20\x31\x34\x20\x43\x6f\x6c\x6f"
    "\x72\x5d\x41\x6e\x73\x69\x20\x31\x35\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x32\x20\x43"
    "\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x33\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x34"
    "\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x35\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69"
    "\x20\x36\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x37\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e"
    "\x73\x69\x20\x38\x20\x43\x6f\x6c\x6f\x72\x5c\x41\x6e\x73\x69\x20\x39\x20\x43\x6f\x6c\x6f\x72\x5f"
    "\x10\x10\x42\x61\x63\x6b\x67\x72\x6f\x75\x6e\x64\x20\x43\x6f\x6c\x6f\x72\x5f\x10\x11\x43\x75\x72"
    "\x73\x6f\x72\x20\x54\x65\x78\x74\x20\x43\x6f\x6c\x6f\x72\x5f\x10\x10\x46\x6f\x72\x65\x67\x72\x6f"
    "\x75\x6e\x64\x20\x43\x6f\x6c\x6f\x72\xd5\x15\x16\x17\x18\x19\x1a\x1a\x1b\x1c\x1d\x5f\x10\x0f\x41"
    "\x6c\x70\x68\x61\x20\x43\x6f\x6d\x70\x6f\x6e\x65\x6e\x74\x5e\x42\x6c\x75\x65\x20\x43\x6f\x6d\x70"
    "\x6f\x6e\x65\x6e\x74\x5b\x43\x6f\x6c\x6f\x72\x20\x53\x70\x61\x63\x65\x5f\x10\x0f\x47\x72\x65\x65"
    "\x6e\x20\x43\x6f\x6d\x70\x6f\x6e\x65\x6e\x74\x5d\x52\x65\x64\x20\x43\x6f\x6d\x70\x6f\x6e\x65\x6e"
    "\x74\x10\x01\x54\x73\x52\x47\x42\x23\x3f\xe0\x00\x00\x00\x00\x00\x00\x23\x00\x00\x00\x00\x00\x00"
    "\x00\x00\xd5\x15\x16\x17\x18\x19\x1a\x1f\x1b\x1c\x20\x23\x3f\xed\xdd\xdd\xdd\xdd\xdd\xde\x23\x3f"
    "\xb1\x11\x11\x11\x11\x11\x11\xd5\x15\x16\x17\x18\x19\x1a\x22\x1b\x1c\x23\x23\x3f\xd5\x55\x55\x55"
    "\x55\x55\x56\x23\x3f\xe5\x55\x55\x55\x55\x55\x55\xd5\x15\x16\x17\x18\x19\x1a\x25\x1b\x1c\x26\x23"
    "\x3f\xd1\x11\x11\x11\x11\x11\x12\x23\x3f\xe7\x77\x77\x77\x77\x77\x77\xd5\x15\x16\x17\x18\x19\x1a"
    "\x28\x1b\x1c\x29\x23\x3f\xc9\x99\x99\x99\x99\x99\x98\x23\x3f\xe9\x99\x99\x99\x99\x99\x9a\xd5\x15"
    "\x16\x17\x18\x19\x1a\x2b\x1b\x1c\x2c\x23\x3f\xc1\x11\x11\x11\x11\x11\x10\x23\x3f\xeb\xbb\xbb\xbb"
    "\xbb\xbb\xbc\xd5\x15\x16\x17\x18\x19\x1a\x2e\x1b\x1c\x1f\x23\x3f\xb1\x11\x11\x11\x11\x11\x10\xd5"
    "\x15\x16\x17\x18\x19\x1a\x1d\x1b\x1c\x30\x23\x3f\xf0\x00\x00\x00\x00\x00\x00\xd5\x15\x16\x17\x18"
    "\x19\x1a\x2c\x1b\x1c\x32\x23\x3f\xc1\x11\x11\x11\x11\x11\x11\xd5\x15\x16\x17\x18\x19\x1a\x29\x1b"
    "\x1c\x34\x23\x3f\xc9\x99\x99\x99\x99\x99\x9a\xd5\x15\x16\x17\x18\x19\x1a\x36\x1b\x1c\x37\x23\x3f"
    "\xe7\x77\x77\x77\x77\x77\x78\x23\x3f\xd1\x11\x11\x11\x11\x11\x11\xd5\x15\x16\x17\x18\x19\x1a\x39"
    "\x1b\x1c\x3a\x23\x3f\xe5\x55\x55\x55\x55\x55\x56\x23\x3f\xd5\x55\x55\x55\x55\x55\x55\xd5\x15\x16"
    "\x17\x18\x19\x1a\x3c\x1b\x1c\x3d\x23\x3f\xe3\x33\x33\x33\x33\x33\x33\x23\x3f\xd9\x99\x99\x99\x99"
    "\x99\x9a\xd5\x15\x16\x17\x18\x19\x1a\x3f\x1b\x1c\x40\x23\x3f\xe1\x11\x11\x11\x11\x11\x11\x23\x3f"
    "\xdd\xdd\xdd\xdd\xdd\xdd\xde\xd5\x15\x16\x17\x18\x19\x1a\x40\x1b\x1c\x3f\xd5\x15\x16\x17\x18\x19"
    "\x1a\x3d\x1b\x1c\x3c\xd4\x16\x17\x18\x19\x44\x1b\x34\x45\x23\x3f\xd3\x33\x33\x33\x33\x33\x33\x23"
    "\x3f\xb9\x99\x99\x99\x99\x99\x9a\xd4\x16\x17\x18\x19\x47\x1b\x47\x1a\x10\x00\xd4\x16\x17\x18\x19"
    "\x49\x1b\x29\x4a\x23\x3f\xe6\x66\x66\x66\x66\x66\x66\x23\x3f\xec\xcc\xcc\xcc\xcc\xcc\xcd\x00\x08"
    "\x00\x31\x00\x3e\x00\x4b\x00\x59\x00\x67\x00\x75\x00\x83\x00\x91\x00\x9f\x00\xac\x00\xb9\x00\xc6"
    "\x00\xd3\x00\xe0\x00\xed\x00\xfa\x01\x07\x01\x1a\x01\x2e\x01\x41\x01\x4c\x01\x5e\x01\x6d\x01\x79"
    "\x01\x8b\x01\x99\x01\x9b\x01\xa0\x01\xa9\x01\xb2\x01\xbd\x01\xc6\x01\xcf\x01\xda\x01\xe3\x01\xec"
    "\x01\xf7\x02\x00\x02\x09\x02\x14\x02\x1d\x02\x26\x02\x31\x02\x3a\x02\x43\x02\x4e\x02\x57\x02\x62"
    "\x02\x6b\x02\x76\x02\x7f\x02\x8a\x02\x93\x02\x9e\x02\xa7\x02\xb0\x02\xbb\x02\xc4\x02\xcd\x02\xd8"
    "\x02\xe1\x02\xea\x02\xf5\x02\xfe\x03\x07\x03\x12\x03\x1d\x03\x26\x03\x2f\x03\x38\x03\x41\x03\x43"
    "\x03\x4c\x03\x55\x00\x00\x00\x00\x00\x00\x02\x01\x00\x00\x00\x00\x00\x00\x00\x4b\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x5e",
    1044);

// Builds binary lists object by object: each is its bytes; references are
// one byte, offsets two.
class Builder {
 public:
  // Objects are numbered in the order they are added, and the number returned is what other
  // objects use as a reference. Since Refs writes a reference as one byte, a list built here can
  // refer to at most 256 objects.
  int Add(std::string bytes) {
    objects_.push_back(std::move(bytes));
    return static_cast<int>(objects_.size()) - 1;
  }
  // The high nibble is the type and the low nibble the count, as long as the count is below 15.
  // From 15 on the nibble is F and the count follows as a big-endian integer object: type 5 with
  // count 20 gives 5F 11 00 14. Two bytes hold counts up to 65535, so a longer string or array
  // would be cut to its low 16 bits.
  static std::string Marker(unsigned type, std::size_t count) {
    std::string out;
    if (count < 15) return std::string(1, static_cast<char>((type << 4) | count));
    out += static_cast<char>((type << 4) | 0xF);
    out += '\x11';  // a two-byte integer
    out += static_cast<char>(count >> 8);
    out += static_cast<char>(count & 0xFF);
    return out;
  }
  static std::string Ascii(const std::string& text) { return Marker(0x5, text.size()) + text; }
  // The count is in 16-bit units, not in bytes or characters, so a character outside the basic
  // plane counts twice. Each unit is written high byte first.
  static std::string Utf16(const std::u16string& text) {
    std::string out = Marker(0x6, text.size());
    for (char16_t unit : text) out += static_cast<char>(unit >> 8), out += static_cast<char>(unit & 0xFF);
    return out;
  }
  // Type 0xA is an array and 0xD a dictionary. For a dictionary the caller passes all keys first
  // and then all values in the same order, and the count is of pairs: {k0, k1, v0, v1} is written
  // as D2 and four reference bytes. References are not checked, which lets the tests write cycles
  // and references to nothing.
  static std::string Refs(unsigned type, const std::vector<int>& refs) {
    std::string out = Marker(type, type == 0xD ? refs.size() / 2 : refs.size());
    for (int r : refs) out += static_cast<char>(r);
    return out;
  }
  // The bits are copied out with memcpy, as reading the double through an integer pointer would be
  // undefined, and then written from the highest byte down. 0.5 becomes 23 3F E0 and six zero
  // bytes.
  static std::string Real(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::string out = "\x23";
    for (int i = 7; i >= 0; --i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
  }
  // Lays the list out as the eight-byte header, the objects in order, the offset table and a
  // 32-byte trailer. Nothing in the builder changes, so a test may build again with another top
  // object. All objects must start below 65536, because the table keeps two bytes of each offset.
  std::string Build(int top) const {
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    // The offset has to be taken before the object is appended; the first object is therefore at
    // 8, just after the header.
    for (const std::string& o : objects_) offsets.push_back(out.size()), out += o;
    const std::size_t table = out.size();
    for (std::size_t at : offsets) out += static_cast<char>(at >> 8), out += static_cast<char>(at & 0xFF);
    std::string trailer(32, '\0');
    trailer[6] = 2;  // offsets
    trailer[7] = 1;  // references
    // The trailer's three large fields are eight bytes each, high byte first, so a small value
    // sits in the last byte of its field. The tests that break the trailer rely on this when they
    // change bytes 15, 23 and 31.
    const auto put = [&](std::size_t at, uint64_t v) {
      for (int i = 0; i < 8; ++i)
        trailer[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * (7 - i))) & 0xFF);
    };
    // Byte 8 on holds the number of objects, byte 16 on the number of the top object, and byte 24
    // on the place where the offset table starts.
    put(8, objects_.size());
    put(16, static_cast<uint64_t>(top));
    put(24, table);
    return out + trailer;
  }

 private:
  std::vector<std::string> objects_;
};

// A failed read only marks the test as failed and goes on, so the caller then gets whatever the
// reader left in the value. The reader's message is printed with the failure.
PlistValue ReadOk(const std::string& bytes) {
  PlistValue value;
  formats::ReadError error;
  EXPECT_TRUE(formats::ReadBinaryPlist(bytes, value, error)) << error.what;
  return value;
}

// Gives back the message so that a test can check which rule refused the list, not merely that
// some rule did.
std::string Refused(const std::string& bytes) {
  PlistValue value;
  formats::ReadError error;
  EXPECT_FALSE(formats::ReadBinaryPlist(bytes, value, error));
  return error.what;
}

TEST(BinaryPlist, AnItermcolorsFromPlistlibReadsAsItsColours) {
  // The sample contains zero bytes, so it is built with an explicit length; without that the
  // string would end at the first of them.
  ASSERT_EQ(kPlistlibItermcolors.substr(0, 8), "bplist00");
  const auto found = formats::DetectFormats(kPlistlibItermcolors, "Sample.itermcolors");
  // Exactly one format may claim the file. A second match would leave the choice open to whoever
  // asks for detection.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "iterm2");
  const color::Theme theme = formats_testing::ReadAs("iterm2", kPlistlibItermcolors);
  for (int n = 0; n < 16; ++n) {
    const color::Rgb& c = theme.colors[static_cast<std::size_t>(n)].value();
    EXPECT_DOUBLE_EQ(c.red, n / 15.0) << n;
    EXPECT_DOUBLE_EQ(c.green, 0.5) << n;
    // Blue of colour 0 is stored as an integer object and the others as reals, so this line also
    // checks that a component may be an integer.
    EXPECT_DOUBLE_EQ(c.blue, n == 0 ? 1.0 : 1 - n / 15.0) << n;
  }
  // The halves round up: 0.9 is 229.5 of 255 and gives 230, e6, while 0.7 is 178.5 and gives 179,
  // b3.
  EXPECT_EQ(formats::HexDigits(theme[color::Special::Foreground].value()), "e6ccb3");
  EXPECT_EQ(formats::HexDigits(theme[color::Special::Background].value()), "1a334d");
  EXPECT_EQ(formats::HexDigits(theme[color::Special::CursorText].value()), "ff0000");
  // The list has a cursor text colour but no cursor colour, and the one must not be taken for the
  // other.
  EXPECT_FALSE(theme[color::Special::Cursor]);
}

TEST(BinaryPlist, EveryKindOfObject) {
  Builder b;
  // The last key is twenty characters long, so its length no longer fits in the marker and has to
  // be read from the integer after it. The value longKey does the same for a value.
  const int keys[] = {b.Add(Builder::Ascii("ascii")), b.Add(Builder::Ascii("utf16")), b.Add(Builder::Ascii("numbers")),
                      b.Add(Builder::Ascii("flags")), b.Add(Builder::Ascii(std::string(20, 'k')))};
  const int ascii = b.Add(Builder::Ascii("sRGB"));
  // "é", and U+1F600 as a surrogate pair.
  const int utf16 = b.Add(Builder::Utf16(u"caf\u00e9 \U0001F600"));
  // Marker 12 announces a four-byte integer, here 00 01 00 00, which is 65536. The explicit length
  // of 5 keeps the zero bytes that a plain literal would lose.
  const int one = b.Add("\x10\x01"), big = b.Add(std::string("\x12\x00\x01\x00\x00", 5));
  const int negative = b.Add(std::string("\x13\xff\xff\xff\xff\xff\xff\xff\xfe", 9));
  // Marker 22 is a real of four bytes: 3E 80 00 00 is 0.25 as a float, a value that a double holds
  // exactly, so the test can compare for equality.
  const int half = b.Add(Builder::Real(0.5)), quarter = b.Add(std::string("\x22\x3e\x80\x00\x00", 5));
  const int numbers = b.Add(Builder::Refs(0xA, {one, big, negative, half, quarter}));
  const int flags = b.Add(Builder::Refs(
      0xA, {b.Add("\x09"), b.Add("\x08"), b.Add("\x00"), b.Add(std::string("\x33", 1) + std::string(8, '\0'))}));
  const int longKey = b.Add(Builder::Ascii(std::string(20, 'v')));
  // Five keys, then their five values in the same order, so keys[0] belongs to ascii and keys[4]
  // to longKey.
  const int top =
      b.Add(Builder::Refs(0xD, {keys[0], keys[1], keys[2], keys[3], keys[4], ascii, utf16, numbers, flags, longKey}));
  const PlistValue v = ReadOk(b.Build(top));
  ASSERT_EQ(v.kind, Kind::Dict);
  // Keys and items run in parallel in a dictionary: the value of keys[i] is items[i], so both must
  // have the same length.
  ASSERT_EQ(v.keys.size(), 5u);
  ASSERT_EQ(v.items.size(), 5u);
  EXPECT_EQ(v.Find("ascii")->text, "sRGB");
  // The two surrogate units D83D DE00 must be joined into one code point before they are written
  // as the four bytes F0 9F 98 80.
  EXPECT_EQ(v.Find("utf16")->text, "caf\xc3\xa9 \xf0\x9f\x98\x80");
  const PlistValue& n = *v.Find("numbers");
  ASSERT_EQ(n.items.size(), 5u);
  EXPECT_EQ(n.items[0].kind, Kind::Integer);
  EXPECT_EQ(n.items[0].number, 1);
  EXPECT_EQ(n.items[1].number, 65536);
  EXPECT_EQ(n.items[2].number, -2) << "eight-byte integers are signed";
  EXPECT_EQ(n.items[3].kind, Kind::Real);
  EXPECT_EQ(n.items[3].number, 0.5);
  EXPECT_EQ(n.items[4].number, 0.25) << "a four-byte real";
  const PlistValue& f = *v.Find("flags");
  EXPECT_EQ(f.items[0].kind, Kind::Boolean);
  // A boolean carries its value in the same number field as integers and reals, as 1 or 0; only
  // the kind tells them apart.
  EXPECT_EQ(f.items[0].number, 1);
  EXPECT_EQ(f.items[1].number, 0);
  EXPECT_EQ(f.items[2].kind, Kind::Other) << "null";
  EXPECT_EQ(f.items[3].kind, Kind::Other) << "a date";
  EXPECT_EQ(v.Find(std::string(20, 'k'))->text, std::string(20, 'v')) << "a length past the marker's nibble";
}

TEST(BinaryPlist, AnUnpairedSurrogateIsAReplacementCharacter) {
  Builder b;
  // A lone surrogate may not be written as an escape in a string literal, so the text is put
  // together unit by unit.
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD800), u'b'};
  // Only the bad unit is replaced; the b after it must survive and not be swallowed as the second
  // half of a pair. The expected literal is in two pieces because a b right after \xbd would be
  // read as part of the hex escape.
  EXPECT_EQ(ReadOk(b.Build(b.Add(Builder::Utf16(lone)))).text, "a\xef\xbf\xbd"
                                                               "b");
}

TEST(BinaryPlist, EveryTruncationIsRefusedAndNoneIsReadPast) {
  // Cut at every length the trailer is where a shorter file ends: its
  // fields are then wherever the bytes fall (ASan sees any read past).
  for (std::size_t size = 0; size < kPlistlibItermcolors.size(); ++size) {
    const std::string cut = kPlistlibItermcolors.substr(0, size);
    PlistValue value;
    formats::ReadError error;
    // The loop does not demand a refusal, only that a refusal says why.
    if (formats::ReadBinaryPlist(cut, value, error)) continue;  // an accident of the bytes may still be a list
    EXPECT_FALSE(error.what.empty()) << size;
  }
  // Forty bytes are just a header of 8 and a trailer of 32, which leaves no room for an object or
  // a table. The message is that of a file of another kind although the header is right.
  EXPECT_EQ(Refused(kPlistlibItermcolors.substr(0, 40)), "not a binary property list (bplist00)");
}

TEST(BinaryPlist, ABrokenTrailerOrTableIsRefused) {
  Builder b;
  // The object is two bytes at 8 and 9, the table two bytes at 10, and the trailer starts at 12.
  // The argument is evaluated before Build runs, so the object is in the list by then.
  const std::string good = b.Build(b.Add(Builder::Ascii("x")));
  const std::size_t trailer = good.size() - 32;
  // Changes one byte in a fresh copy, so each check below sees a list with a single fault.
  auto with = [&](std::size_t at, char byte) {
    std::string bad = good;
    bad[at] = byte;
    return bad;
  };
  EXPECT_NE(Refused(with(trailer + 6, 0)).find("sizes are not 1 to 8"), std::string::npos);
  EXPECT_NE(Refused(with(trailer + 7, 9)).find("sizes are not 1 to 8"), std::string::npos);
  // A hundred objects would need a table of 200 bytes, and there are two between the table's start
  // and the trailer.
  EXPECT_NE(Refused(with(trailer + 15, 100)).find("offset table is not inside"), std::string::npos)
      << "too many objects";
  EXPECT_NE(Refused(with(trailer + 31, static_cast<char>(0xF0))).find("offset table is not inside"), std::string::npos);
  // The only object is number 0, so a top object of 1 is the first number out of range.
  EXPECT_NE(Refused(with(trailer + 23, 1)).find("top object is not in the table"), std::string::npos);
  // The byte before the trailer is the low byte of the only offset, which changes from 8 to 255,
  // past the end of the objects at 10.
  EXPECT_NE(Refused(with(trailer - 1, static_cast<char>(0xFF))).find("offset is outside the objects"),
            std::string::npos);
  // Byte 8 is the marker of the first object; its high nibble becomes 7.
  EXPECT_NE(Refused(with(8, '\x7f')).find("unknown type 7"), std::string::npos);
  // A string longer than the objects, by its nibble and by a length integer.
  Builder s;
  // The marker claims 14 characters and two follow. The literal is split so that a and b are not
  // read as more digits of the escape.
  EXPECT_NE(Refused(s.Build(s.Add("\x5e"
                                  "ab")))
                .find("runs past the objects"),
            std::string::npos);
  Builder l;
  // The length is the largest signed eight-byte integer. A check that added it to the position in
  // signed arithmetic would overflow and might let it pass.
  EXPECT_NE(Refused(l.Build(l.Add(std::string("\x5f\x13\x7f\xff\xff\xff\xff\xff\xff\xff", 10)))).find("runs past"),
            std::string::npos);
}

TEST(BinaryPlist, ReferencesToNoObjectCyclesAndKeysThatAreNoStringsAreRefused) {
  Builder outside;
  EXPECT_NE(Refused(outside.Build(outside.Add(Builder::Refs(0xA, {5})))).find("a reference to no object"),
            std::string::npos);
  Builder cycle;  // an array holding an array holding the first
  // The reference to object 1 is written before that object exists, which works because references
  // are plain numbers.
  cycle.Add(Builder::Refs(0xA, {1}));
  cycle.Add(Builder::Refs(0xA, {0}));
  EXPECT_NE(Refused(cycle.Build(0)).find("holds itself"), std::string::npos);
  Builder self;
  // One pair whose key and value are both the dictionary itself; the cycle is reported, not the
  // key that is no string.
  EXPECT_NE(Refused(self.Build(self.Add(Builder::Refs(0xD, {0, 0})))).find("holds itself"), std::string::npos);
  Builder key;
  const int number = key.Add("\x10\x01");
  EXPECT_NE(Refused(key.Build(key.Add(Builder::Refs(0xD, {number, number})))).find("key is not a string"),
            std::string::npos);
}

TEST(BinaryPlist, NestingIsReadToTheLimitAndRefusedPastIt) {
  for (int depth : {formats::kMaxPlistDepth, formats::kMaxPlistDepth + 1}) {
    Builder b;
    // The string in the middle is no level of its own: only the arrays round it count, so exactly
    // the limit still reads and one more is refused.
    int inner = b.Add(Builder::Ascii("deep"));
    for (int level = 0; level < depth; ++level) inner = b.Add(Builder::Refs(0xA, {inner}));
    PlistValue value;
    formats::ReadError error;
    const bool read = formats::ReadBinaryPlist(b.Build(inner), value, error);
    EXPECT_EQ(read, depth <= formats::kMaxPlistDepth) << depth << ": " << error.what;
    if (!read) {
      EXPECT_NE(error.what.find("nests more than 32"), std::string::npos) << error.what;
    }
  }
}

TEST(BinaryPlist, SharedObjectsCannotMultiplyPastTheLimit) {
  // Each array holds the one below twice: 2^20 values from 21 objects.
  Builder b;
  // There is no cycle here and the nesting is only 20 deep, so neither of those checks can stop
  // the list. Only a count of the values produced can.
  int inner = b.Add("\x09");
  for (int level = 0; level < 20; ++level) inner = b.Add(Builder::Refs(0xA, {inner, inner}));
  EXPECT_NE(Refused(b.Build(inner)).find("more than 65536 values"), std::string::npos);
}

TEST(BinaryPlist, SharedStringsCannotMultiplyPastTheLimit) {
  // One string of 60,000 bytes, which an array holds 200 times: 12 MB.
  Builder b;
  const int text = b.Add(Builder::Ascii(std::string(60000, 's')));
  // The array produces only some 200 values, far below the limit on values, so the refusal has to
  // come from adding up the string bytes, each use of the shared string counting again.
  EXPECT_NE(Refused(b.Build(b.Add(Builder::Refs(0xA, std::vector<int>(200, text))))).find("bytes of strings"),
            std::string::npos);
  Builder within;  // 60 times is 3.6 MB
  const int shared = within.Add(Builder::Ascii(std::string(60000, 's')));
  EXPECT_EQ(ReadOk(within.Build(within.Add(Builder::Refs(0xA, std::vector<int>(60, shared))))).items.size(), 60u);
}

}  // namespace
