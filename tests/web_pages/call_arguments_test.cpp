// The tree view and the calendar by name: an argument more than a member takes is refused.
#include <gtest/gtest.h>

#include "argument_counts.h"
#include "nexolum/frame/factory.h"
#include "nexolum/web/calendario.h"
#include "nexolum/web/treeview.h"

namespace nexolum {
namespace {

using testing::MemberArguments;

// Each row gives a member, the way it is called and how many arguments it takes. The options
// appear twice because they can be called with the value as an argument or assigned to; for Let
// the assigned value is not counted, hence 0.
constexpr MemberArguments kTreeviewMembers[] = {
    {"OnStartPage", CallKind::Method, 1},    {"OnEndPage", CallKind::Method, 0},
    {"pUSETEXTLINKS", CallKind::Method, 1},  {"pUSETEXTLINKS", CallKind::Let, 0},
    {"pSTARTALLOPEN", CallKind::Method, 1},  {"pSTARTALLOPEN", CallKind::Let, 0},
    {"pUSEFRAMES", CallKind::Method, 1},     {"pUSEFRAMES", CallKind::Let, 0},
    {"pUSEICONS", CallKind::Method, 1},      {"pUSEICONS", CallKind::Let, 0},
    {"pWRAPTEXT", CallKind::Method, 1},      {"pWRAPTEXT", CallKind::Let, 0},
    {"pPERSERVESTATE", CallKind::Method, 1}, {"pPERSERVESTATE", CallKind::Let, 0},
    {"AddNode", CallKind::Method, 8},        {"AddFolder", CallKind::Method, 7},
    {"StartRootFld", CallKind::Method, 4},   {"initializeDocument", CallKind::Method, 0},
    {"TreePath", CallKind::Method, 1},       {"SetIconPath", CallKind::Method, 1},
};

// ScriptName has rows for reading and assigning, both with 0 since neither takes an index. A
// member added to the calendar needs a row here to be covered.
constexpr MemberArguments kCalendarioMembers[] = {
    {"ScriptName", CallKind::Get, 0},     {"ScriptName", CallKind::Let, 0},
    {"OnStartPage", CallKind::Method, 1}, {"OnEndPage", CallKind::Method, 0},
    {"ShowCalendar", CallKind::Method, 0},
};

TEST(Treeview, CallsByNameRefuseAnArgumentTooMany) {
  // The tree is held as a plain ObjectRef from the factory, which is enough because the check goes
  // by member name.
  ObjectRef tree = CreateObject("Nexolum.treeview");
  testing::expect_argument_counts(*tree, "Nexolum.treeview.", kTreeviewMembers);
}

TEST(Calendario, CallsByNameRefuseAnArgumentTooMany) {
  CalendarioRef calendar = make_calendario();
  testing::expect_argument_counts(*calendar, "Nexolum.Calendario.", kCalendarioMembers);
}

}  // namespace
}  // namespace nexolum
