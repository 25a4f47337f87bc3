// The particle emitters' console command: "LimitLoddedPEUpdates 1" turns the
// far-emitter update throttle on, any other argument off.
#include "QR_GenericParticleEmittor.h"

#include "QR_Console.h"

#include <cstdlib>

namespace
{
	bool locLimitLoddedUpdates(char* anArguments)
	{
		QR_GenericParticleEmittor::ourLimitLoddedUpdatesFlag = std::atoi(anArguments) == 1;
		return true;
	}
}

void QR_GenericParticleEmittor::RegisterConsoleCommands(QR_Console& aConsole)
{
	aConsole.AddCommand("LimitLoddedPEUpdates", &locLimitLoddedUpdates);
}
