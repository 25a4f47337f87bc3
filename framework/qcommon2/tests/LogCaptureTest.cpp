// The tests' log catcher while several threads log at once, as the network
// and voice tests do with their server and client threads beside the main
// thread.
#include "LogCapture.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(LogCaptureTest, LinesLoggedFromSeveralThreadsAtOnceAreAllKept)
{
	constexpr int THREADS = 4;
	constexpr int LINES = 2000;
	LogCapture log;
	std::atomic<int> ready{0};
	std::atomic<int> done{0};
	std::vector<std::thread> loggers;
	for (int t = 0; t < THREADS; ++t)
		loggers.emplace_back([t, &ready, &done] {
			ready.fetch_add(1);
			while (ready.load() < THREADS)
				std::this_thread::yield();
			for (int i = 0; i < LINES; ++i)
				QC_Debug::Divizizar(("logger " + std::to_string(t) + " line " + std::to_string(i)).c_str());
			done.fetch_add(1);
		});
	// The main thread reads while the others log.
	while (done.load() < THREADS)
		EXPECT_LE(log.CountContaining("logger "), THREADS * LINES);
	for (std::thread& logger : loggers)
		logger.join();

	ASSERT_EQ(log.Lines().size(), size_t(THREADS * LINES));
	for (int t = 0; t < THREADS; ++t)
		EXPECT_EQ(log.CountContaining("logger " + std::to_string(t) + " line "), LINES) << "logger " << t;
	EXPECT_EQ(log.CountEndingWith(" line " + std::to_string(LINES - 1)), THREADS);
}
