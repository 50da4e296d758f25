// The print sheet lives with the rest of printing.
#pragma once

#include "Platform/print/PrintInteractionController.h"
