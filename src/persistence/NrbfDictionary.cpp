/*
 * Converts a string-keyed dictionary to and from the .NET binary serialization record stream.
 * Write goes straight through: Out appends little-endian fields for the header, the dictionary,
 * its comparer, its pair array and the end mark. Reading has two stages: Parser first turns the
 * records into nodes keyed by object id without following references, then walks from the root id,
 * checks the shape and fills a new dictionary. A record that this walk does not reach makes the
 * blob invalid. Read puts a size limit in front of the parser and hands over the result only after
 * a complete parse.
 */
#include "persistence/NrbfDictionary.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace pellix {
namespace {

// Record, member-type and primitive-type codes of the format.
enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
};
enum BinaryType : uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3 };
enum PrimitiveType : uint8_t { kBoolean = 1, kInt32 = 8, kInt64 = 9 };
constexpr uint8_t kArraySingle = 0;

// ---------------------------------------------------------------------------------------------
// Writing

class Out {
public:
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    // Least significant byte first, whatever the host's byte order: 300 goes out as 2c 01 00 00.
    // The unsigned cast keeps the shifts well defined for negative numbers.
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    void I64(int64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    // Length-prefixed string: 7-bit encoded byte count, then the UTF-8 bytes.
    void Str(const std::string& s) {
        // Seven bits go out per byte, lowest first, with the top bit set while more follow: a
        // length of 300 gives ac 02. The do loop still writes a single 00 for an empty string.
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

}  // namespace

std::vector<uint8_t> NrbfDictionary::Write(const CloudDictionary& dict) {
    Out o;
    // Decides the member count, the fourth member's name, type and value, and the array record;
    // these have to agree or a reader loses its place. With buckets but no entries, an array of
    // length zero is written.
    const bool hasPairs = dict.HashSize() != 0;  // a dictionary that never held a key has none
    o.U8(kHeader);
    o.I32(1);   // root object
    o.I32(-1);  // no headers
    o.I32(1);
    o.I32(0);

    // The dictionary (id 1): its comparer (id 2) and pair array (id 3) follow as references.
    o.U8(kSystemClassWithMembersAndTypes);
    o.I32(1);
    o.Str(kDictionaryType);
    // A class record is laid out in columns: member names, type codes, extra type detail, then
    // values. Each column keeps the same member order.
    o.I32(hasPairs ? 4 : 3);
    o.Str("Version");
    o.Str("Comparer");
    o.Str("HashSize");
    if (hasPairs) o.Str("KeyValuePairs");
    o.U8(kPrimitive);
    o.U8(kSystemClass);
    o.U8(kPrimitive);
    if (hasPairs) o.U8(kSystemClass);
    o.U8(kInt32);
    o.Str(kComparerType);
    o.U8(kInt32);
    if (hasPairs) o.Str(std::string(kPairType) + "[]");
    o.I32(dict.Version());
    o.U8(kMemberReference);
    o.I32(2);
    o.I32(dict.HashSize());
    if (hasPairs) {
        o.U8(kMemberReference);
        o.I32(3);
    }

    o.U8(kSystemClassWithMembersAndTypes);
    o.I32(2);
    o.Str(kComparerType);
    o.I32(0);

    if (hasPairs) {
        o.U8(kBinaryArray);
        o.I32(3);
        o.U8(kArraySingle);
        o.I32(1);  // rank
        o.I32(dict.Count());
        o.U8(kSystemClass);
        o.Str(kPairType);
        // Ids go on from 4 in writing order; the pairs are structs written in place, which the
        // format marks with negative ids. Every string is its own object.
        int32_t nextId = 4;
        // Zero means the layout of a pair is still unwritten; ids start at 4, so no pair can have
        // it. The first pair carries the layout and the later ones name its id.
        int32_t pairMetadata = 0;
        dict.ForEach([&](const std::string& key, const CloudValue& value) {
            // A pair takes one id, its key the next and a string value a third. If the first value
            // is a string the ids run -4, 5, 6 and the next pair is -7; if it is a number the next
            // pair is -6.
            const int32_t pairId = -(nextId++);
            if (pairMetadata == 0) {
                pairMetadata = pairId;
                o.U8(kSystemClassWithMembersAndTypes);
                o.I32(pairId);
                o.Str(kPairType);
                o.I32(2);
                o.Str("key");
                o.Str("value");
                o.U8(kString);
                o.U8(kObject);
            } else {
                o.U8(kClassWithId);
                o.I32(pairId);
                o.I32(pairMetadata);
            }
            o.U8(kBinaryObjectString);
            o.I32(nextId++);
            o.Str(key);
            // The value member is declared as an object, so a number or boolean needs its own type
            // code in front, unlike Version and HashSize, whose type stands in the class record.
            if (const auto* i = std::get_if<int32_t>(&value)) {
                o.U8(kMemberPrimitiveTyped);
                o.U8(kInt32);
                o.I32(*i);
            } else if (const auto* l = std::get_if<int64_t>(&value)) {
                o.U8(kMemberPrimitiveTyped);
                o.U8(kInt64);
                o.I64(*l);
            } else if (const auto* b = std::get_if<bool>(&value)) {
                o.U8(kMemberPrimitiveTyped);
                o.U8(kBoolean);
                o.U8(*b ? 1 : 0);
            } else if (const auto* s = std::get_if<std::string>(&value)) {
                o.U8(kBinaryObjectString);
                o.I32(nextId++);
                o.Str(*s);
            } else {
                o.U8(kObjectNull);
            }
        });
    }
    o.U8(kMessageEnd);
    // A member of a local is not moved on return by itself; the move spares a copy of the buffer.
    return std::move(o.bytes);
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// Top-level records have depth 0 and a nested class one more than its holder, so depth 4 passes
// and 5 is refused. This bounds the recursion between ClassRecord and Member.
constexpr int kMaxDepth = 4;

// One member or element value. Integers and booleans share num, with kind keeping them apart; for
// Ref, ref is an object id that may not have been read yet.
struct Val {
    enum Kind { Null, Int32, Int64, Bool, Ref } kind = Null;
    int64_t num = 0;
    int32_t ref = 0;
};

struct ClassMeta {
    std::string name;
    std::vector<std::string> members;
    std::vector<uint8_t> types;        // BinaryType per member
    std::vector<uint8_t> primitives;   // PrimitiveType per member (Primitive members)
    std::vector<std::string> classes;  // class name per member (SystemClass members)
};

// An object read from the stream. Parse sets visited as it walks from the root, to detect both a
// second use of an object that may be used once and, at the end, an object that was not used.
struct Node {
    enum Kind { Class, String, Array } kind = Class;
    std::shared_ptr<const ClassMeta> meta;  // Class
    std::vector<Val> values;                // Class members, Array elements
    std::string text;                       // String
    std::string elementClass;               // Array
    bool visited = false;
};

// Drops the version, culture and key of every assembly name, so blobs written by other runtime
// versions of the same library read alike: "[System.String, mscorlib, Version=...]" becomes
// "[System.String, mscorlib]".
std::string PlainTypeName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    size_t i = 0;
    while (i < name.size()) {
        // The cut stops before the closing bracket, so the next turn copies it. A name with two
        // type arguments is cut once inside each bracket pair.
        if (name.compare(i, 10, ", Version=") == 0) {
            while (i < name.size() && name[i] != ']') ++i;
            continue;
        }
        out.push_back(name[i++]);
    }
    return out;
}

class Parser {
public:
    Parser(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    bool Parse(CloudDictionary& out);
    std::string why;

private:
    // Keeps the first reason, since later failures follow from it. Moving p_ to the end makes
    // further reads fail too.
    bool Fail(const char* reason) {
        if (why.empty()) why = reason;
        p_ = end_;
        return false;
    }
    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    bool U8(uint8_t& v) {
        if (Left() < 1) return Fail("truncated");
        v = *p_++;
        return true;
    }
    bool I32(int32_t& v) {
        if (Left() < 4) return Fail("truncated");
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool I64(int64_t& v) {
        if (Left() < 8) return Fail("truncated");
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        v = static_cast<int64_t>(u);
        return true;
    }
    bool Str(std::string& s) {
        uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b;
            if (!U8(b)) return false;
            // The fifth byte may supply bits 28 to 30 and must end the number: f8 covers its
            // continuation bit and the bits that would take the length past 2147483647.
            if (shift == 28 && (b & 0xf8)) return Fail("bad string length");
            n |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (n > Left()) return Fail("string longer than the blob");
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    // A count the rest of the blob can hold, one byte at least per item.
    bool Count(int32_t& n) {
        if (!I32(n)) return false;
        // Tested before callers size their vectors, so a claimed length cannot cause a huge
        // allocation: 1000 items with 40 bytes left are refused.
        if (n < 0 || static_cast<size_t>(n) > Left()) return Fail("absurd count");
        return true;
    }
    // Strings, classes and arrays share one id space. Negative ids pass, since the pairs use them.
    bool NewId(int32_t id) {
        if (id == 0 || nodes_.count(id)) return Fail("missing or repeated object id");
        return true;
    }

    bool Primitive(uint8_t type, Val& v);
    bool Member(uint8_t binaryType, uint8_t primitive, int depth, Val& v);
    bool ClassRecord(uint8_t record, int depth, int32_t& id);
    bool StringRecord(int32_t& id);
    bool ArrayRecord(int depth);
    Node* Resolve(const Val& v, Node::Kind kind);

    const uint8_t* p_;
    const uint8_t* end_;
    // Resolve returns pointers into this map; Parse calls it only after the record loop has added
    // the last node.
    std::unordered_map<int32_t, Node> nodes_;
    std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metas_;
};

bool Parser::Primitive(uint8_t type, Val& v) {
    switch (type) {
        case kInt32: {
            int32_t i;
            if (!I32(i)) return false;
            v = {Val::Int32, i, 0};
            return true;
        }
        case kInt64: {
            int64_t l;
            if (!I64(l)) return false;
            v = {Val::Int64, l, 0};
            return true;
        }
        case kBoolean: {
            uint8_t b;
            if (!U8(b)) return false;
            if (b > 1) return Fail("bad boolean");
            v = {Val::Bool, b, 0};
            return true;
        }
        default:
            return Fail("unsupported primitive type");
    }
}

bool Parser::StringRecord(int32_t& id) {
    if (!I32(id) || !NewId(id)) return false;
    Node node;
    node.kind = Node::String;
    if (!Str(node.text)) return false;
    nodes_.emplace(id, std::move(node));
    return true;
}

// Reads one value as its declared type demands. A primitive's bytes follow directly; other members
// start with a record code that has to suit the declared type. A nested string or class becomes a
// node of its own and v keeps its id.
bool Parser::Member(uint8_t binaryType, uint8_t primitive, int depth, Val& v) {
    if (binaryType == kPrimitive) return Primitive(primitive, v);
    uint8_t record;
    if (!U8(record)) return false;
    switch (record) {
        case kObjectNull:
            v = {};
            return true;
        case kMemberReference:
            v.kind = Val::Ref;
            // The id is not looked up here, because the target may come later: the dictionary
            // names ids 2 and 3 before either record is read.
            return I32(v.ref);
        case kBinaryObjectString:
            if (binaryType != kString && binaryType != kObject)
                return Fail("string in a class member");
            v.kind = Val::Ref;
            return StringRecord(v.ref);
        case kMemberPrimitiveTyped: {
            if (binaryType != kObject) return Fail("boxed value in a typed member");
            uint8_t type;
            return U8(type) && Primitive(type, v);
        }
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
            if (binaryType != kSystemClass) return Fail("object in a value member");
            v.kind = Val::Ref;
            return ClassRecord(record, depth + 1, v.ref);
        default:
            return Fail("unexpected record in a member");
    }
}

// Reads a class object, top-level or nested, and returns its id. The layout comes from the record
// itself or from an earlier object with the same layout; the values then follow in layout order.
bool Parser::ClassRecord(uint8_t record, int depth, int32_t& id) {
    if (depth > kMaxDepth) return Fail("nested too deep");
    std::shared_ptr<const ClassMeta> meta;
    if (!I32(id) || !NewId(id)) return false;
    if (record == kClassWithId) {
        int32_t metaId;
        if (!I32(metaId)) return false;
        // The match includes the sign: after a first pair with id -4, the later pairs name -4. A
        // layout has to come before its first use.
        auto it = metas_.find(metaId);
        if (it == metas_.end()) return Fail("class metadata not defined");
        meta = it->second;
    } else {
        auto m = std::make_shared<ClassMeta>();
        int32_t n;
        if (!Str(m->name) || !Count(n)) return false;
        m->members.resize(static_cast<size_t>(n));
        for (auto& name : m->members)
            if (!Str(name)) return false;
        m->types.resize(m->members.size());
        m->primitives.assign(m->members.size(), 0);
        m->classes.resize(m->members.size());
        for (auto& t : m->types) {
            if (!U8(t)) return false;
            if (t > kSystemClass) return Fail("unsupported member type");
        }
        // The details follow the complete list of types, hence a second pass. Strings and objects
        // have none, and reading one for them would shift the rest of the record.
        for (size_t i = 0; i < m->types.size(); ++i) {
            if (m->types[i] == kPrimitive && !U8(m->primitives[i])) return false;
            if (m->types[i] == kSystemClass && !Str(m->classes[i])) return false;
        }
        meta = m;
        metas_.emplace(id, meta);
    }
    // Reserve the id before the members, so a member cannot claim it again.
    nodes_[id].meta = meta;
    std::vector<Val> values(meta->members.size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!Member(meta->types[i], meta->primitives[i], depth, values[i])) return false;
    nodes_[id].values = std::move(values);
    return true;
}

// Reads a one-dimensional array of class objects. Elements may be inline objects, references or
// nulls; a null gets through here and is refused when Parse resolves the elements.
bool Parser::ArrayRecord(int depth) {
    int32_t id, rank, length;
    uint8_t arrayType, elementType;
    if (!I32(id) || !NewId(id) || !U8(arrayType)) return false;
    if (arrayType != kArraySingle) return Fail("unsupported array shape");
    if (!I32(rank)) return false;
    if (rank != 1) return Fail("unsupported array rank");
    if (!Count(length) || !U8(elementType)) return false;
    if (elementType != kSystemClass) return Fail("unsupported array element type");
    Node node;
    node.kind = Node::Array;
    if (!Str(node.elementClass)) return false;
    // Holds the id while the elements are read, so that none of them can take it; the finished
    // array replaces this placeholder.
    nodes_.emplace(id, Node{});
    node.values.resize(static_cast<size_t>(length));
    for (auto& v : node.values)
        if (!Member(kSystemClass, 0, depth, v)) return false;
    nodes_[id] = std::move(node);
    return true;
}

// Gives null when the value is not a reference, the id is unknown or the kind differs, which is
// how Parse catches dangling references. A class node without a layout also counts as not found,
// so callers may use meta unchecked.
Node* Parser::Resolve(const Val& v, Node::Kind kind) {
    if (v.kind != Val::Ref) return nullptr;
    auto it = nodes_.find(v.ref);
    if (it == nodes_.end() || it->second.kind != kind) return nullptr;
    if (kind == Node::Class && !it->second.meta) return nullptr;
    return &it->second;
}

bool Parser::Parse(CloudDictionary& out) {
    uint8_t record;
    int32_t rootId, headerId, major, minor;
    if (!U8(record)) return false;
    if (record != kHeader) return Fail("no header");
    if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("unknown format version");

    // References are followed after this loop, so a target may stand before or after the record
    // that names it. Running out of bytes before the end mark fails in U8.
    for (;;) {
        if (!U8(record)) return false;
        if (record == kMessageEnd) break;
        int32_t id;
        switch (record) {
            case kClassWithId:
            case kSystemClassWithMembersAndTypes:
                if (!ClassRecord(record, 0, id)) return false;
                break;
            case kBinaryArray:
                if (!ArrayRecord(0)) return false;
                break;
            default:
                return Fail("unexpected record");
        }
    }
    if (p_ != end_) return Fail("bytes after the end of the message");

    // Cut in the same way as the names from the blob, so versions play no part in the comparison.
    static const std::string kDict = PlainTypeName(NrbfDictionary::kDictionaryType);
    static const std::string kPair = PlainTypeName(NrbfDictionary::kPairType);
    Val rootRef{Val::Ref, 0, rootId};
    Node* root = Resolve(rootRef, Node::Class);
    if (!root || PlainTypeName(root->meta->name) != kDict)
        return Fail("root is not the dictionary");
    root->visited = true;

    const ClassMeta& dm = *root->meta;
    const Val* version = nullptr;
    const Val* comparer = nullptr;
    const Val* hashSize = nullptr;
    const Val* pairs = nullptr;
    for (size_t i = 0; i < dm.members.size(); ++i) {
        const std::string& name = dm.members[i];
        const Val* v = &root->values[i];
        // Members are matched by name, so their order is free. The chain picks the variable to
        // fill: no slot means an unknown name, a filled slot a repeated one.
        const Val** slot = name == "Version"         ? &version
                           : name == "Comparer"      ? &comparer
                           : name == "HashSize"      ? &hashSize
                           : name == "KeyValuePairs" ? &pairs
                                                     : nullptr;
        if (!slot || *slot) return Fail("unknown or repeated dictionary member");
        *slot = v;
    }
    if (!version || !comparer || !hashSize) return Fail("dictionary member missing");
    if (version->kind != Val::Int32 || hashSize->kind != Val::Int32)
        return Fail("dictionary counters are not ints");
    // Tested before the dictionary is built, because this number from the blob sets its size.
    if (hashSize->num < 0 || hashSize->num > NrbfDictionary::kMaxHashSize)
        return Fail("absurd hash size");
    if (comparer->kind != Val::Null) {
        Node* c = Resolve(*comparer, Node::Class);
        if (!c || c == root || !c->meta->members.empty() || c->visited)
            return Fail("comparer is not a plain comparer");
        c->visited = true;
    }

    // Filled apart from out, which is assigned only once the last check has passed.
    CloudDictionary dict = CloudDictionary::WithHashSize(static_cast<int>(hashSize->num));
    // Mirrors Write: no buckets means no pair array, and buckets require one even if it is empty.
    if (hashSize->num == 0) {
        if (pairs) return Fail("pairs without buckets");
    } else {
        if (!pairs) return Fail("pairs missing");
        Node* array = Resolve(*pairs, Node::Array);
        if (!array || array->visited || PlainTypeName(array->elementClass) != kPair)
            return Fail("pairs are not an array of pairs");
        if (array->values.size() > static_cast<size_t>(NrbfDictionary::kMaxEntries))
            return Fail("too many entries");
        array->visited = true;
        for (const Val& element : array->values) {
            Node* pair = Resolve(element, Node::Class);
            // The member count is tested ahead of the indexed names; values has the same length,
            // so this covers values[0] and values[1] too. An array naming one pair twice fails on
            // visited at the second element.
            if (!pair || pair->visited || PlainTypeName(pair->meta->name) != kPair ||
                pair->meta->members.size() != 2 || pair->meta->members[0] != "key" ||
                pair->meta->members[1] != "value" || pair->meta->types[0] != kString ||
                pair->meta->types[1] != kObject)
                return Fail("entry is not a key-value pair");
            pair->visited = true;
            Node* key = Resolve(pair->values[0], Node::String);
            if (!key) return Fail("entry key is not a string");
            // Strings are marked without testing the mark, so one string object may serve several
            // entries, for instance as the value of two keys.
            key->visited = true;
            const Val& v = pair->values[1];
            CloudValue value;
            switch (v.kind) {
                case Val::Null:
                    break;
                case Val::Int32:
                    // The integer widths stay distinct types, as Write and the merge choose their
                    // branch by type. The cast loses nothing, because an Int32 was read from four
                    // bytes.
                    value = static_cast<int32_t>(v.num);
                    break;
                case Val::Int64:
                    value = v.num;
                    break;
                case Val::Bool:
                    value = v.num != 0;
                    break;
                case Val::Ref: {
                    Node* s = Resolve(v, Node::String);
                    if (!s) return Fail("entry value is of an unsupported kind");
                    s->visited = true;
                    // Copied, not moved, because another entry may refer to the same string.
                    value = s->text;
                    break;
                }
            }
            if (!dict.Add(key->text, std::move(value))) return Fail("repeated key");
        }
    }
    // Has to follow the walk, when all that belongs to the dictionary is marked. A spare object
    // would otherwise be dropped silently.
    for (const auto& [id, node] : nodes_)
        if (!node.visited) return Fail("record not part of the dictionary");
    // Set after the last Add, so the blob's number stands whatever the adds did to it.
    dict.SetVersion(static_cast<int32_t>(version->num));
    out = std::move(dict);
    return true;
}

}  // namespace

bool NrbfDictionary::Read(const uint8_t* data, size_t size, CloudDictionary& out,
                          std::string* why) {
    // Cleared first, so the failing returns below leave it empty. With size 0 the data pointer is
    // not used.
    out = CloudDictionary();
    if (size == 0) return true;
    if (size > kMaxBlobBytes) {
        if (why) *why = "blob too large";
        return false;
    }
    Parser parser(data, size);
    CloudDictionary result;
    if (!parser.Parse(result)) {
        if (why) *why = parser.why.empty() ? "unreadable" : parser.why;
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace pellix
