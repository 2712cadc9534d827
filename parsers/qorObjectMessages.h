// The words a parser's message starts with while it reads the stored text
// of an object (a routine's body, a view's query, a check, a computed
// column), so that the message names the object: "Procedure P: ",
// "Field T/C: ", "P: ".
#pragma once

#include <string>

namespace qor {

class TDbObj;

std::string ObjectMessagePrefix(const TDbObj& obj);

}  // namespace qor
