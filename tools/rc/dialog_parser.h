// The DIALOG statement: the header, its option statements and the controls.
#pragma once

#include "resource_script.h"
#include "token_stream.h"

namespace rc {

// Reads from just after the DIALOG keyword up to and including its END.
Dialog parse_dialog(TokenStream &in, ResourceName name);

// Load and memory options that a resource statement may carry; they mean
// nothing once resources live in the module's data.
void skip_memory_options(TokenStream &in);

}  // namespace rc
