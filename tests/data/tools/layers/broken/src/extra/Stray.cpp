#include "low/Reader.h"
