#include "orvomaster/virtualmeters/forms/vbz_list_window.h"

#include <gtest/gtest.h>
