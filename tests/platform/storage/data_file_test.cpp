// Data files: the tree, the typed getters, and errors that name the file and the key.
#include "platform/storage/data_file.h"
#include "platform/storage/data_fields.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace sw;

namespace {

// The tree test and the wrong-lookup test share this text, and their expected counts and messages
// rest on it: ring has no radius, spacing is not whole, and points holds exactly two entries.
constexpr const char* DOC = R"({
  "ring": {"count": 40, "spacing": 0.05, "name": "core", "lit": true},
  "points": [[0, 1, 2], [3, 4, 5]],
  "nothing": null
})";

/// The message of the DataError that f throws, or "" when it throws none.
template <class F>
std::string ErrorOf(F&& f) {
  // Only DataError is turned into text. An exception of another type leaves the helper and fails
  // the test, and a call that throws nothing gives "", which no expected message equals.
  try {
    f();
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

// The tests never call Check themselves. The error expected for a count of 0 therefore shows that
// ReadFields runs it on a nested record too.
struct Inner {
  int count = 0;
  float spacing = 0;
  SW_RECORD_FIELDS(count, spacing)
  void Check(const DataNode& node) const {
    // Failing on the child node rather than on node itself makes the message name inner.count
    // instead of inner.
    if (count < 1) node["count"].Fail("wants at least one");
  }
};

// Covers a nested record, a list of vectors, text and a flag in one read. It has no Check, so a
// record may do without one.
struct Outer {
  Inner inner;
  std::vector<Vector3> points;
  std::string name;
  bool lit = false;
  SW_RECORD_FIELDS(inner, points, name, lit)
};

}  // namespace

TEST(DataFile, TheTreeKeepsKindsOrderAndPlaces) {
  DataNode root = DataFile::Parse(DOC, "doc.json");
  ASSERT_TRUE(root.IsMap());
  // Keys come in document order; sorted order would put "nothing" first.
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"ring", "points", "nothing"}));
  const DataNode& ring = root["ring"];
  EXPECT_EQ(ring["count"].Int(), 40);
  EXPECT_FLOAT_EQ(ring["spacing"].Float(), 0.05f);
  EXPECT_EQ(ring["name"].Text(), "core");
  EXPECT_TRUE(ring["lit"].Bool());
  EXPECT_EQ(root["nothing"].kind(), DataNode::Kind::Null);
  EXPECT_EQ(root["points"].size(), 2u);
  EXPECT_EQ(root["points"][1][2].Int(), 5);
  // An index follows its list in brackets without a dot, while a key below another key is joined
  // with one. The root has no path, so its place is the file name alone.
  EXPECT_EQ(root["points"][1][2].Where(), "doc.json: points[1][2]");
  EXPECT_EQ(ring["spacing"].Where(), "doc.json: ring.spacing");
  EXPECT_EQ(root.Where(), "doc.json");
  // Find answers an absent key with null, where operator[] throws, as the radius case of the next
  // test shows.
  EXPECT_EQ(ring.Find("missing"), nullptr);
}

TEST(DataFile, WrongLookupsNameThePlaceAndWhatWasWanted) {
  DataNode root = DataFile::Parse(DOC, "doc.json");
  struct Case {
    std::function<void()> lookup;
    const char* error;
  };
  // A missing key is named by the full path that was asked for (ring.radius), but a lookup of the
  // wrong sort names the container it was tried on (points, ring). Index 2 needs three entries,
  // hence "at least 3" against the 2 present.
  const Case cases[] = {
      {[&] { (void)root["ring"]["radius"]; }, "doc.json: ring.radius: missing"},
      {[&] { (void)root["ring"]["name"].Float(); }, "doc.json: ring.name: wants a number, found text"},
      {[&] { (void)root["ring"]["spacing"].Int(); }, "doc.json: ring.spacing: wants a whole number"},
      {[&] { (void)root["ring"]["count"].Text(); }, "doc.json: ring.count: wants text, found a number"},
      {[&] { (void)root["ring"]["count"].Bool(); }, "doc.json: ring.count: wants true or false, found a number"},
      {[&] { (void)root["points"][2]; }, "doc.json: points: wants at least 3 entries, has 2"},
      {[&] { (void)root["points"]["x"]; }, "doc.json: points: wants a map, found a list"},
      {[&] { (void)root["ring"][0]; }, "doc.json: ring: wants a list, found a map"},
      {[&] { (void)root["nothing"].Number(); }, "doc.json: nothing: wants a number, found null"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.lookup), c.error);
}

TEST(DataFile, NumbersOutsideTheirTypeAreRefused) {
  // 1e300 fits a double but is far above the largest float, about 3.4e38, and 4000000000 is above
  // 2147483647, the top of a 32-bit signed int. Parsing accepts both; the narrower getter refuses.
  // 3.0 passes as an Int because its value is whole, however it is written.
  DataNode root = DataFile::Parse(R"({"big": 1e300, "huge": 4000000000, "whole": 3.0})", "n.json");
  EXPECT_EQ(ErrorOf([&] { (void)root["big"].Float(); }), "n.json: big: is out of range");
  EXPECT_EQ(ErrorOf([&] { (void)root["huge"].Int(); }), "n.json: huge: is out of range");
  EXPECT_EQ(root["whole"].Int(), 3);
  EXPECT_DOUBLE_EQ(root["big"].Number(), 1e300);
}

TEST(DataFile, DamagedDocumentsAreRefusedWithTheirName) {
  struct Case {
    const char* text;
    const char* error;
  };
  // In the first text the comma is column 8, so the error points at the brace in column 9.
  // Repeated keys are refused at any depth: the nested one is reported with its parent "a", the
  // one at the root with the file name alone.
  const Case cases[] = {
      {R"({"a": 1,})", "bad.json: not JSON: parse error at line 1, column 9"},
      {R"({"a": 1} {"b": 2})", "bad.json: not JSON: parse error"},
      {"", "bad.json: not JSON"},
      {R"({"a": {"b": 1, "b": 2}})", "bad.json: a: key \"b\" appears twice"},
      {R"({"a": 1, "a": 1})", "bad.json: key \"a\" appears twice"},
  };
  for (const Case& c : cases) {
    std::string error = ErrorOf([&] { (void)DataFile::Parse(c.text, "bad.json"); });
    // Finding the text at position 0 makes this a prefix check, so the rest of the parser's
    // wording may change without breaking the test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(DataFile, ReadsFilesAndNamesMissingOnes) {
  test::TempDir dir;
  { std::ofstream(dir / "ok.json") << R"({"v": [1, 2]})"; }
  // The temporary stream above is destroyed, and so flushed and closed, at the end of its
  // statement; the read sees the whole text.
  DataNode root = DataFile::Read(dir / "ok.json");
  EXPECT_EQ(root["v"][1].Int(), 2);
  EXPECT_EQ(root["v"].Where(), (dir / "ok.json").string() + ": v");
  std::string error = ErrorOf([&] { (void)DataFile::Read(dir / "gone.json"); });
  EXPECT_EQ(error.rfind((dir / "gone.json").string() + ": cannot open", 0), 0u) << error;
}

TEST(DataFields, EveryListedFieldIsReadByName) {
  Outer out;
  // Outer has no field "#", yet this read succeeds, while the next test has "extra" refused as
  // unknown. The key "#" is thus free for notes.
  ReadFields(DataFile::Parse(R"({"#": "a note", "inner": {"count": 3, "spacing": 0.5},
      "points": [[1, 2, 3]], "name": "x", "lit": true})",
                             "f.json"),
             out);
  EXPECT_EQ(out.inner.count, 3);
  EXPECT_FLOAT_EQ(out.inner.spacing, 0.5f);
  // Stops the test on a wrong size, since the next line indexes the first point.
  ASSERT_EQ(out.points.size(), 1u);
  EXPECT_EQ(out.points[0], Vector3(1, 2, 3));
  EXPECT_EQ(out.name, "x");
  EXPECT_TRUE(out.lit);
}

TEST(DataFields, NothingIsOptionalAndNothingIsIgnored) {
  const char* good = R"({"inner": {"count": 3, "spacing": 0.5}, "points": [], "name": "x", "lit": true})";
  struct Case {
    std::string from, to;  // one edit of the good document
    const char* error;
  };
  // The misspelt "spacng" leaves one key missing and another unknown; the missing one is what gets
  // reported. Errors inside a list carry the index, as in points[0].
  const Case cases[] = {
      {R"("spacing": 0.5)", R"("spacng": 0.5)", "f.json: inner.spacing: missing"},
      {R"("lit": true)", R"("lit": true, "extra": 1)", "f.json: extra: unknown key"},
      {R"("points": [])", R"("points": [[1, 2]])", "f.json: points[0]: wants a list of 3 numbers"},
      {R"("points": [])", R"("points": {})", "f.json: points: wants a list, found a map"},
      {R"("count": 3)", R"("count": 0)", "f.json: inner.count: wants at least one"},
      {R"("inner": {"count": 3, "spacing": 0.5})", R"("inner": 7)", "f.json: inner: wants a map, found a number"},
      {R"("name": "x")", R"("name": 1)", "f.json: name: wants text, found a number"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    // Each from must occur word for word in the good document: otherwise find returns npos and
    // replace throws std::out_of_range.
    text.replace(text.find(c.from), c.from.size(), c.to);
    Outer out;
    EXPECT_EQ(ErrorOf([&] { ReadFields(DataFile::Parse(text, "f.json"), out); }), c.error) << text;
  }
}
