// The GL context of the tests: a headless debug context made current on the
// test's thread for the object's lifetime, with every driver debug message
// above the notification level turned into a test failure that quotes it.
// Include it from any test binary that draws (its folder is on the include
// path of the renderer's tests too).
#pragma once

#include "QR_GlContext.h"

#include <gtest/gtest.h>

#include <memory>

class QR_GlTestContext
{
public:
	QR_GlTestContext()
	{
		QR_GlContext::ourDebugMessageHook = &FailOnMessage;
		myContext = QR_GlContext::CreateHeadless(true);
		if (myContext && !myContext->MakeCurrent())
			myContext.reset();
	}
	~QR_GlTestContext()
	{
		myContext.reset();
		QR_GlContext::ourDebugMessageHook = nullptr;
	}
	QR_GlTestContext(const QR_GlTestContext&) = delete;
	QR_GlTestContext& operator=(const QR_GlTestContext&) = delete;

	bool IsReady() const { return myContext != nullptr; }
	QR_GlContext& Get() { return *myContext; }

	static void FailOnMessage(u32 aType, u32 aSeverity, const char* aMessage)
	{
		ADD_FAILURE() << "GL debug message (type 0x" << std::hex << aType << ", severity 0x" << aSeverity
					  << "): " << aMessage;
	}

private:
	std::unique_ptr<QR_GlContext> myContext;
};
