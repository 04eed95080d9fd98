#pragma once
// XML failures. None carries a message: the class names the error and the
// throw site says where; the parser keeps expat's code, line and column for a
// loader that wants to build its own report.
#include "BAS/Core/crException.h"

namespace BAS::XML {

class ExXmlException : public BAS::Exception {};

// Null block or reader given to Parse.
class ExXmlInvalidPointer : public ExXmlException {};
// An end tag with no open element.
class ExXmlStackError : public ExXmlException {};

// One class per expat error code 1..27.
class ExXmlNoMemory : public ExXmlException {};
class ExXmlSyntax : public ExXmlException {};
class ExXmlNoElements : public ExXmlException {};
class ExXmlInvalidToken : public ExXmlException {};
class ExXmlUnclosedToken : public ExXmlException {};
class ExXmlPartialChar : public ExXmlException {};
class ExXmlTagMismatch : public ExXmlException {};
class ExXmlDuplicateAttribute : public ExXmlException {};
class ExXmlJunkAfterDocElement : public ExXmlException {};
class ExXmlParamEntityRef : public ExXmlException {};
class ExXmlUndefinedEntity : public ExXmlException {};
class ExXmlRecursiveEntityRef : public ExXmlException {};
class ExXmlAsyncEntity : public ExXmlException {};
class ExXmlBadCharRef : public ExXmlException {};
class ExXmlBinaryEntityRef : public ExXmlException {};
class ExXmlAttrExtrnEntityRef : public ExXmlException {};
class ExXmlMisplacedXmlPi : public ExXmlException {};
class ExXmlUnknownEncoding : public ExXmlException {};
class ExXmlIncorectEncoding : public ExXmlException {};
class ExXmlUnclosedCDataSection : public ExXmlException {};
class ExXmlExternalEntityHandling : public ExXmlException {};
class ExXmlNotStandalone : public ExXmlException {};
class ExXmlUnexpectedState : public ExXmlException {};
class ExXmlEntityDeclaredInPe : public ExXmlException {};
class ExXmlFeatureRequestedInDtd : public ExXmlException {};
class ExXmlCantChangeFeatureOnceParsing : public ExXmlException {};
class ExXmlUnboundPrefix : public ExXmlException {};

} // namespace BAS::XML
