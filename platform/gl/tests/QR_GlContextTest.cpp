/*
 * Tests the context class against a real GL driver, without a window. One test clears a
 * framebuffer and reads it back, one provokes a GL error to see it reach the debug hook, and one
 * passes a buffer between two threads' contexts. GL calls act on the calling thread's context, so
 * each test makes one current before its first GL call.
 */
#include "QR_GlApi.h"
#include "QR_GlContext.h"
#include "QR_GlTestContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// A colour-only framebuffer. Both the constructor and the destructor call GL, so it must be
	// declared after the context to be destroyed while that is still current.
	struct GlContextFramebuffer
	{
		GLuint myColour = 0;
		GLuint myFramebuffer = 0;

		GlContextFramebuffer(int aWidth, int aHeight)
		{
			glCreateRenderbuffers(1, &myColour);
			glNamedRenderbufferStorage(myColour, GL_RGBA8, aWidth, aHeight);
			glCreateFramebuffers(1, &myFramebuffer);
			glNamedFramebufferRenderbuffer(myFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myColour);
		}
		~GlContextFramebuffer()
		{
			glDeleteFramebuffers(1, &myFramebuffer);
			glDeleteRenderbuffers(1, &myColour);
		}
	};
}

TEST(QR_GlContext, HeadlessContextIsCoreFourFiveAndClearsAFramebufferThatReadsBack)
{
	QR_GlTestContext context;
	ASSERT_TRUE(context.IsReady());
	GLint major = 0;
	GLint minor = 0;
	GLint profile = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
	// Folds the version into one number: 4.5 gives 4 * 10 + 5 = 45, and a newer context passes
	// too.
	EXPECT_GE(major * 10 + minor, 45);
	EXPECT_EQ(profile & GL_CONTEXT_CORE_PROFILE_BIT, GL_CONTEXT_CORE_PROFILE_BIT);

	GlContextFramebuffer target(8, 4);
	ASSERT_EQ(glCheckNamedFramebufferStatus(target.myFramebuffer, GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
	const GLfloat colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
	glClearNamedFramebufferfv(target.myFramebuffer, GL_COLOR, 0, colour);
	std::vector<unsigned char> pixels(8 * 4 * 4, 0);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, target.myFramebuffer);
	glReadPixels(0, 0, 8, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	for (size_t i = 0; i < pixels.size(); i += 4)
	{
		EXPECT_EQ(pixels[i + 0], 255);
		// 0.5 * 255 is 127.5, which a driver may round either way.
		EXPECT_NEAR(pixels[i + 1], 128, 1);
		EXPECT_EQ(pixels[i + 2], 0);
		EXPECT_EQ(pixels[i + 3], 255);
	}
}

// The hook sees the driver's complaint in the call that caused it: a debug
// context reports synchronously.
TEST(QR_GlContext, DebugContextReportsAnInvalidCallToTheHookInThatCall)
{
	auto context = QR_GlContext::CreateHeadless(true);
	ASSERT_TRUE(context);
	// Static because the hook is a plain function pointer: its lambda cannot capture, and reaches
	// only static storage. They outlive the test body, hence the clearing.
	static std::vector<std::string> messages;
	static std::vector<unsigned> types;
	messages.clear();
	types.clear();
	QR_GlContext::ourDebugMessageHook = [](u32 aType, u32, const char* aMessage) {
		types.push_back(aType);
		messages.push_back(aMessage);
	};
	ASSERT_TRUE(context->MakeCurrent());
	EXPECT_TRUE(context->IsDebug());
	glEnable(0x1234u);
	EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
	// Taken down before the checks below, so that a failing ASSERT there cannot leave it set for
	// later tests.
	QR_GlContext::ourDebugMessageHook = nullptr;
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_EQ(types[0], unsigned(GL_DEBUG_TYPE_ERROR));
	QR_GlContext::ReleaseCurrent();
	EXPECT_FALSE(context->IsCurrent());
}

// A buffer filled on a second thread's shared context is read by the first
// after a fence: the pattern the renderer's loading threads rely on.
TEST(QR_GlContext, SharedContextOnAnotherThreadFillsABufferTheFirstReadsAfterItsFence)
{
	QR_GlTestContext context;
	ASSERT_TRUE(context.IsReady());
	auto shared = context.Get().CreateShared();
	ASSERT_TRUE(shared);
	GLuint buffer = 0;
	GLsync fence = nullptr;
	// Whether a context is current is a question of the calling thread.
	std::thread loader([&] {
		EXPECT_FALSE(context.Get().IsCurrent());
		// An ASSERT in the lambda leaves only the lambda, so the first thread checks buffer and
		// fence again after the join.
		ASSERT_TRUE(shared->MakeCurrent());
		EXPECT_TRUE(shared->IsCurrent());
		EXPECT_FALSE(context.Get().IsCurrent());
		const char bytes[] = "loaded on a second thread";
		glCreateBuffers(1, &buffer);
		glNamedBufferStorage(buffer, sizeof(bytes), bytes, 0);
		fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
		// Sends the fence to the GPU; a fence still queued in this context might never signal to
		// the other one.
		glFlush();
		QR_GlContext::ReleaseCurrent();
	});
	loader.join();
	EXPECT_TRUE(context.Get().IsCurrent());
	EXPECT_FALSE(shared->IsCurrent());
	ASSERT_NE(buffer, 0u);
	ASSERT_NE(fence, nullptr);
	glWaitSync(fence, 0, GL_TIMEOUT_IGNORED);
	glDeleteSync(fence);
	char readBack[32] = {};
	// 26 bytes are the 25 characters and the terminating zero.
	glGetNamedBufferSubData(buffer, 0, 26, readBack);
	EXPECT_STREQ(readBack, "loaded on a second thread");
	glDeleteBuffers(1, &buffer);
}
