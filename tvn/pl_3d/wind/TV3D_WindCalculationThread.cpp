// The wind system's second thread: the lower half of each field.
#include "TV3D_WindCalculationThread.h"

#include "TV3D_WindSystem.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

TV3D_WindCalculationThread::TV3D_WindCalculationThread(TV3D_WindSystem& aSystem)
	: mySystem(aSystem)
{
	SetSystemThreadName("Wind calculation");
}

void TV3D_WindCalculationThread::Run()
{
	// Below normal: one step of niceness for this thread alone.
	const id_t self = id_t(syscall(SYS_gettid));
	errno = 0;
	const int nice = getpriority(PRIO_PROCESS, self);
	if (errno == 0)
		(void)setpriority(PRIO_PROCESS, self, nice + 1);
	u32 idle = 0;
	while (!IsStopRequested())
	{
		const s32 buffer = GetRequestedBuffer();
		if (buffer != -1)
		{
			mySystem.ComputeRows(TV3D_WindSystem::GRID_SIDE / 2, TV3D_WindSystem::GRID_SIDE, buffer);
			myRequestedBuffer.store(-1, std::memory_order_release);
			mySystem.SetCalculationDone();
			idle = 0;
		}
		else if (idle++ < 100)
			QT_Sleep(0);
		else
			QT_Sleep(1);
	}
}
