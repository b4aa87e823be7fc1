#pragma once
#include "tests/support/AwaitTask.h"
