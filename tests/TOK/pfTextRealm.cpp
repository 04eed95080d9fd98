// The test realm's class code, registered once for every test of the suite.
#include "tests/TOK/TextRealm.h"

namespace {

BAS::PersistRegistration s_registration(TextRealm::kPersistId, []() -> BAS::IPersistent* { return new TextRealm; });

} // namespace
