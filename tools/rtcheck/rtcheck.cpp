// rtcheck: exercises the runtime services end to end from the command line.
//
//   rtcheck [-debug] [-debugspam] [-logfolder DIR] [other options]
//
// Prints the parsed options; with -debug writes the debug log
// "<DIR>/Debug/tvn_<computer>_debug.txt" (DIR defaults to the working
// folder) with position-prefixed lines and one framed error report; runs
// 10,000 tasks through a task group on the supervisor and 10,000 on the
// pooled threads; and prints frame times from a scripted clock whose counter
// jumps once, so that the frame clock rejects that reading.
#include "QC_ClockSource.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_System.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "QT_PooledThread.h"
#include "QT_Supervisor.h"
#include "QT_TaskGroup.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
	const s32 TASK_COUNT = 10000;

	std::atomic<s32> ourSupervisorRuns(0);
	std::atomic<s32> ourPooledRuns(0);

	bool StartLog(const char* aFolder, char* aLogName, u32 aLogNameSize)
	{
		if (!QC_CommandLine::IsPresent("debug"))
			return QC_Debug::Init(nullptr);
		char debugFolder[4096];
		std::snprintf(debugFolder, sizeof(debugFolder), "%s/Debug/", aFolder);
		if (!QF_File::CreatePath(debugFolder))
			std::fprintf(stderr, "Could not create %s\n", debugFolder);
		if (!QC_Debug::MakeDebugLogFileName(aFolder, QC_GetComputerName(), aLogName, aLogNameSize))
			return false;
		return QC_Debug::Init(aLogName);
	}

	// A data error as the data readers report one: a file and the members
	// read last stand in the report's context lines.
	void ReportSampleDataError()
	{
		QC_Debug::NoteFileOpened("data/units/infantry.ice", false, 4711);
		QC_Debug::NoteIceFileOpened("data/units/infantry.ice");
		QC_Debug::NoteIceMemberRead("Infantry.Rifleman.myHealth");
		QC_Debug::NoteIceMemberRead("Infantry.Rifleman.myArmor");
		QC_ERROR("DESIGNTEAM: rtcheck: sample data error in %s", "Infantry.Rifleman");
	}

	void SupervisorTask(void*)
	{
		ourSupervisorRuns.fetch_add(1, std::memory_order_relaxed);
	}

	struct PooledBatch
	{
		std::atomic<s32> myPending;
	};

	void PooledTask(QT_PooledThread*, void* aArgument)
	{
		ourPooledRuns.fetch_add(1, std::memory_order_relaxed);
		static_cast<PooledBatch*>(aArgument)->myPending.fetch_sub(1);
	}

	bool RunTasks()
	{
		QT_Supervisor* supervisor = QT_Supervisor::GetProcessSupervisor();
		QT_TaskGroup group;
		group.Reset(supervisor);
		for (s32 i = 0; i < TASK_COUNT; ++i)
		{
			if (!group.Post(SupervisorTask, nullptr, 0))
			{
				QC_ERROR("rtcheck: task %d was refused by the supervisor", i);
				return false;
			}
		}
		group.Wait();
		std::printf("Supervisor: %d of %d tasks ran\n", ourSupervisorRuns.load(), TASK_COUNT);

		PooledBatch batch;
		batch.myPending.store(TASK_COUNT);
		for (s32 i = 0; i < TASK_COUNT; ++i)
		{
			if (!QT_PooledThread::RunTask(PooledTask, &batch))
			{
				QC_ERROR("rtcheck: pooled task %d could not start", i);
				batch.myPending.fetch_sub(1);
			}
		}
		QT_WaitForZero(reinterpret_cast<const std::atomic<s32>*>(&batch.myPending));
		std::printf("Pooled threads: %d of %d tasks ran\n", ourPooledRuns.load(), TASK_COUNT);
		return ourSupervisorRuns.load() == TASK_COUNT && ourPooledRuns.load() == TASK_COUNT;
	}

	// A clock that advances 20 ms per frame, except that its counter leaps
	// ten seconds ahead once while the millisecond timer does not. Like a
	// real counter it moves on by a tick at every read (1 GHz).
	class ScriptedClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return myMicroseconds * 1000 + myCounterLeap + ++myReads; }
		u64 GetCounterFrequency() override { return 1000000000; }
		u32 ReadMilliseconds() override { return u32(myMicroseconds / 1000); }
		void Sleep(u32 aMilliseconds) override { myMicroseconds += aMilliseconds ? u64(aMilliseconds) * 1000 : 100; }

		void Advance(u64 aMicroseconds) { myMicroseconds += aMicroseconds; }
		void Leap(u64 aNanoseconds) { myCounterLeap += aNanoseconds; }

	private:
		u64 myMicroseconds = 1000000;
		u64 myCounterLeap = 0;
		u64 myReads = 0;
	};

	void PrintFrameTimes()
	{
		ScriptedClock clock;
		QI_TimeSettings settings;
		settings.myClockSource = &clock;
		QI_Time::Create(settings);
		QI_Time* time = QI_Time::GetInstance();
		for (s32 frame = 1; frame <= 8; ++frame)
		{
			clock.Advance(20000);
			const char* note = "";
			if (frame == 5)
			{
				clock.Leap(10000000000ull);
				note = "  (counter jumped 10 s: reading rejected)";
			}
			time->Update();
			std::printf("Frame %d: %.4f s real, %.4f s game, at %.4f s%s\n", frame,
				QI_Time::ourRealElapsedTime.load(), double(QI_Time::ourElapsedTime.load()),
				QI_Time::ourRealCurrentTime.load(), note);
		}
		QI_Time::Destroy();
	}
}

int main(int aArgCount, char** aArgs)
{
	if (!QC_CommandLine::ParseArguments(aArgCount, aArgs, nullptr))
	{
		std::fprintf(stderr, "rtcheck: the options could not be read\n");
		return 1;
	}
	QC_CommandLine::PrintSwitches();

	char folder[4096] = ".";
	QC_CommandLine::GetStringValue("logfolder", folder, sizeof(folder));
	char logName[4096] = "";
	if (!StartLog(folder, logName, sizeof(logName)))
	{
		std::fprintf(stderr, "rtcheck: the debug log could not be started\n");
		return 1;
	}
	if (logName[0])
		std::printf("Debug log: %s\n", logName);
	QC_LOG("rtcheck started with %u options", QC_CommandLine::GetSwitchCount());
	QC_VERBOSE("verbose lines are on");
	ReportSampleDataError();

	if (!QT_Supervisor::CreateProcessSupervisor() || !QT_PooledThread::CreatePool())
	{
		std::fprintf(stderr, "rtcheck: the task workers could not be started\n");
		QT_Supervisor::DestroyProcessSupervisor();
		return 1;
	}
	bool tasksFlag = RunTasks();
	QT_Supervisor::DestroyProcessSupervisor();
	QT_PooledThread::ShutdownPool();

	PrintFrameTimes();

	QC_LOG("rtcheck done");
	QC_Debug::Shutdown();
	QC_CommandLine::Destroy();
	return tasksFlag ? 0 : 1;
}
