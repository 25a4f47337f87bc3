// A LogCapture of the error table alone: each error as its bare message.
#pragma once

#include "LogCapture.h"

class ErrorCapture : public LogCapture
{
public:
	ErrorCapture() : LogCapture(ERROR_TABLE) {}
};
