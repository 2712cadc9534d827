// One spelling of the prefix every dialect's body parser puts before a
// message about the object whose text it reads.
#include "parsers/qorObjectMessages.h"

#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Fld.h"

namespace qor {

// Chooses the prefix by the object's kind: procedures, triggers, views and indexes always carry
// their kind word, while check constraints and columns carry one only when the tests below pass.
// Every other case ends at the bare-name return, so a table named T yields "T: ".
std::string ObjectMessagePrefix(const TDbObj& obj) {
  const std::string& name = obj.GetName();
  switch (obj.GetKind()) {
    case TDbObject::dboProcedure: return "Procedure " + name + ": ";
    case TDbObject::dboTrigger: return "Trigger " + name + ": ";
    case TDbObject::dboView: return "View " + name + ": ";
    case TDbObject::dboIndex: return "Index " + name + ": ";
    // Only a constraint whose type is Check gets a word; the object is cast to TCtrData to read
    // that type, and any other constraint breaks to the bare name.
    case TDbObject::dboConstraint:
      if (static_cast<const TCtrData&>(obj).GetConstraintType() == ct::Check)
        return "Check-constraint " + name + ": ";
      break;
    // The table name read through the TFldData cast joins the column's, so column QTY of table
    // ORDERS with text gives "Field ORDERS/QTY: "; with empty text the break leads to "QTY: ".
    case TDbObject::dboField:
      // A column whose text is read; a column met while its text is still
      // being read goes by its name alone.
      if (!obj.GetText().empty())
        return "Field " + static_cast<const TFldData&>(obj).GetTableName() + "/" + name + ": ";
      break;
    // clang-format off
    case TDbObject::dboUnknown: case TDbObject::dboTable: case TDbObject::dboFunction:
    // Each remaining enumerator is named and there is no default label, so every one of them
    // breaks to the shared return below.
    case TDbObject::dboException: case TDbObject::dboDomain: case TDbObject::dboGenerator:
    case TDbObject::dboEvent: case TDbObject::dboParam: case TDbObject::dboDatabase:
    case TDbObject::dboBlobFilter: case TDbObject::dboCollation: case TDbObject::dboPKey:
    case TDbObject::dboFKey: case TDbObject::dboUnique: case TDbObject::dboCheck:
    case TDbObject::dboReferences: case TDbObject::dboCtrDefault: case TDbObject::dboRole:
    case TDbObject::dboGrant: case TDbObject::dboRule: case TDbObject::dboDefault:
    case TDbObject::dboPackage: case TDbObject::dboPackageBody: case TDbObject::dboPublication:
    case TDbObject::dboSchema: case TDbObject::dboOperator: case TDbObject::dboOperatorClass:
    case TDbObject::dboExtension: case TDbObject::dboConversion: case TDbObject::dboUser:
    case TDbObject::dboUserGroup: case TDbObject::dboValidation: case TDbObject::dboExprIndex:
    case TDbObject::dboCount: case TDbObject::dboComputed: case TDbObject::dboDepend:
    case TDbObject::dboPrkList: case TDbObject::dboFrkList: case TDbObject::dboUnqList:
    case TDbObject::dboChkList: case TDbObject::dboDefList: case TDbObject::dboRefList:
    case TDbObject::dboIdxList: case TDbObject::dboExcList: case TDbObject::dboRolList:
    case TDbObject::dboGntList: case TDbObject::dboCdfList: case TDbObject::dboPrcList:
    case TDbObject::dboTrgList: case TDbObject::dboFncList: case TDbObject::dboRulList:
    case TDbObject::dboGnrList: case TDbObject::dboPkgList: case TDbObject::dboDmnList:
    case TDbObject::dboViwList: case TDbObject::dboFldList: case TDbObject::dboTblLIst:
    case TDbObject::dboPblList: case TDbObject::dboOprList: case TDbObject::dboOpcList:
    case TDbObject::dboCnvList: case TDbObject::dboEvtList: case TDbObject::dboCltList:
    case TDbObject::dboUseInList: case TDbObject::dboUseOfList:
      // clang-format on
      break;
  }
  // Shared fallback: the name followed by ": ", the form also used for non-check constraints and
  // for columns whose text is empty.
  return name + ": ";
}

}  // namespace qor
