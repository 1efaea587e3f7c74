// Language texts by token number (core/Language.h).
#pragma once

#include "core/Language.h"
