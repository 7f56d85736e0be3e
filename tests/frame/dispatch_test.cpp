// Calls by name: member lookup, defaults, omitted arguments, by-reference changes.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "nexolum/frame/dispatch.h"

namespace nexolum {
namespace {

// Exercises calls by name through a small Dispatch class. Its invoke passes the member name, call
// kind and arguments to a MemberTable, which finds the handler without regard to case, refuses
// surplus arguments and runs a lambda that unpacks the ArgList and calls the object. Failures
// arrive as ComError, whose number and source the tests inspect. The last test covers guarded,
// which wraps a callable and relabels its errors.
class Sample : public Dispatch {
 public:
  // Doubles `n` in place; returns the text with an optional suffix.
  std::string Twice(int32_t& n, const std::string& suffix) {
    n *= 2;
    // The check follows the doubling, so n already holds the new value when the error is raised:
    // 60 has become 120.
    if (n > 100) RaiseError(1001, "Sample.Twice", "too big");
    return std::to_string(n) + suffix;
  }
  std::string label_ = "x";

  std::string_view class_name() const override { return "Sample"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override {
    // Built on the first call and shared by all instances; the handlers therefore receive the
    // object as a parameter and capture nothing.
    static const MemberTable<Sample> table = [] {
      MemberTable<Sample> t("Nexolum.Sample.");
      t.method("Twice", [](Sample& s, ArgList& a) {
        // Converts argument 0 to a long and carries a change back into the argument list, even
        // when Twice throws. It has to be a named local that outlives the call.
        ByRef<int32_t> n(a, 0, a.long_(0));
        return Variant(s.Twice(*n, a.text_or(1, "!")));
      }, 2);
      t.get("Label", [](Sample& s, ArgList&) { return Variant(s.label_); });
      t.let("Label", [](Sample& s, ArgList& a) {
        s.label_ = to_text(a.value());
        return Variant();
      });
      t.method("Omitted", [](Sample&, ArgList& a) { return Variant(a.omitted(0)); });
      // The trailing 1 is the largest number of arguments accepted; Label has none given and
      // accepts no index.
      t.get("Indexed", [](Sample&, ArgList& a) { return a.required(0); }, 1);
      return t;
    }();
    return table.invoke(*this, member, kind, args);
  }
};

TEST(Dispatch, ByNameWithoutRegardToCase) {
  Sample s;
  Args args{Variant(int32_t{4})};
  EXPECT_EQ(s.invoke("tWiCe", CallKind::Method, args), Variant("8!"));
  EXPECT_EQ(args[0], Variant(int32_t{8}));
  s.let("LABEL", Variant("y"));
  EXPECT_EQ(s.get("label"), Variant("y"));
}

TEST(Dispatch, ByReferenceChangesShowAlsoAfterAFailure) {
  Sample s;
  Args args{Variant(int32_t{60}), Variant("?")};
  EXPECT_THROW(s.invoke("Twice", CallKind::Method, args), ComError);
  EXPECT_EQ(args[0], Variant(int32_t{120}));
}

TEST(Dispatch, AnUnchangedArgumentKeepsItsType) {
  Sample s;
  // Twice zero is still zero, so nothing is written back and the argument stays text. "3" becomes
  // 6 and is replaced by a number.
  Args text_arg{Variant("0")};
  s.invoke("Twice", CallKind::Method, text_arg);
  EXPECT_EQ(text_arg[0], Variant("0"));
  Args changed{Variant("3")};
  s.invoke("Twice", CallKind::Method, changed);
  EXPECT_EQ(changed[0], Variant(int32_t{6}));
}

TEST(Dispatch, OmittedIsNotEmptyOrNull) {
  Sample s;
  EXPECT_EQ(s.call("Omitted"), Variant(true));
  // An explicit missing marker counts as omitted, while Empty and Null are values that were
  // passed.
  EXPECT_EQ(s.call("Omitted", {Variant::missing()}), Variant(true));
  EXPECT_EQ(s.call("Omitted", {Variant()}), Variant(false));
  EXPECT_EQ(s.call("Omitted", {Variant::null()}), Variant(false));
}

TEST(Dispatch, MissingRequiredArgumentAndUnknownMember) {
  Sample s;
  try {
    s.call("Twice");
    // Reached only if the call did not throw, which would otherwise let the test pass unnoticed.
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kArgumentNotOptional);
  }
  try {
    s.call("Nothing");
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kNoSuchMember);
  }
}

// More arguments than a member takes are refused before it runs, as automation refuses them:
// 450 with the member's source, for methods, indexed and plain properties and assignments.
TEST(Dispatch, ExtraArgumentsAreRefused) {
  Sample s;
  const auto wrong = [&](std::string_view member, CallKind kind, Args args) {
    const ComError e = testing::raised([&] { s.invoke(member, kind, args); });
    EXPECT_EQ(e.number(), err::kWrongArguments) << member;
    EXPECT_EQ(e.description(), "Wrong number of arguments or invalid property assignment") << member;
    return e.source();
  };
  Args twice{Variant(int32_t{4}), Variant("?"), Variant(1)};
  EXPECT_EQ(wrong("twice", CallKind::Method, twice), "Nexolum.Sample.Twice");
  EXPECT_EQ(twice[0], Variant(int32_t{4}));  // the member did not run
  EXPECT_EQ(wrong("Label", CallKind::Get, {Variant(1)}), "Nexolum.Sample.Label");
  // The last argument is the value to assign, so the first is an index that Label does not take.
  EXPECT_EQ(wrong("Label", CallKind::Let, {Variant(1), Variant("y")}), "Nexolum.Sample.Label");
  EXPECT_EQ(s.get("Label"), Variant("x"));
  EXPECT_EQ(wrong("Indexed", CallKind::Get, {Variant(1), Variant(2)}), "Nexolum.Sample.Indexed");
  EXPECT_EQ(s.get("Indexed", {Variant(1)}), Variant(1));
  // A method registered without a count takes what it is given.
  EXPECT_EQ(s.call("Omitted", {Variant(), Variant(), Variant()}), Variant(false));
}

TEST(Guarded, ReplacesTheSourceAndRunsTheCleanUp) {
  bool cleaned = false;
  try {
    // The inner error leaves with the source built from prefix and name, "Nexolum.Base.op", while
    // its number and description stay. The clean-up must have run by then.
    guarded(
        "Nexolum.Base.", "op", [] { raise_runtime(err::kOverflow, "inner"); }, [&] { cleaned = true; });
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kOverflow);
    EXPECT_EQ(e.source(), "Nexolum.Base.op");
    EXPECT_EQ(e.description(), "Overflow");
  }
  EXPECT_TRUE(cleaned);
  // Without an error the callable's result passes through, and the clean-up may be left out.
  EXPECT_EQ(guarded("P.", "x", [] { return 3; }), 3);
}

}  // namespace
}  // namespace nexolum
