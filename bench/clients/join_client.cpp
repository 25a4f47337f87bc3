// A joining client as a process of its own, for bench_host: connects to the
// host at 127.0.0.1:PORT with the client connection factory, reads every
// host message through the server proxy into a recording player view (as
// the join mode does, without the view's loading), smooths the unit frames
// and sends its commands, until the host closes the connection or SECONDS
// have passed. Prints "bytes <received> messages <parsed calls> seconds
// <connected>" and exits 0 when it was approved.
//
// usage: join_client PORT SECONDS
#include "PLCO_OptionList.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLR_Server.h"
#include "QI_Time.h"
#include "QN_Resolver.h"
#include "TVNR_ServerFactory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int aCount, char** someArguments)
{
	if (aCount < 3)
	{
		std::fprintf(stderr, "usage: join_client PORT SECONDS\n");
		return 2;
	}
	TVNR_JoinParameters parameters;
	parameters.myPort = u16(std::atoi(someArguments[1]));
	const f64 seconds = std::atof(someArguments[2]);
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer view(table, 255, teams, -1.0f);
	PLCO_OptionList errors;
	u64 bytes = 0;
	bool approvedFlag = false;
	const auto start = std::chrono::steady_clock::now();
	auto elapsed = [&] { return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count(); };
	f64 connectedSeconds = 0.0;
	{
		TVNR_ServerFactory factory(&parameters, u"Bench", nullptr, &errors);
		if (!factory.Connect(&parameters))
			return 1;
		f64 approvedAt = 0.0;
		while (elapsed() < seconds)
		{
			QI_Time::ourCurrentTime = f32(elapsed());
			QI_Time::ourElapsedTime = 0.001f;
			if (!factory.Receive())
				break;
			if (PLR_Server* proxy = factory.GetServerProxy())
			{
				if (!approvedFlag)
					approvedAt = elapsed();
				approvedFlag = true;
				factory.SetLocalPlayer(&view, nullptr);
				bytes = proxy->GetReceivedBytes();
			}
			factory.UpdateUnitFrames();
			if (!factory.Send())
				break;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		connectedSeconds = approvedFlag ? elapsed() - approvedAt : 0.0;
	}
	QN_Resolver::Shutdown();
	std::printf("bytes %llu messages %zu seconds %.3f\n", static_cast<unsigned long long>(bytes), view.myCalls.size(), connectedSeconds);
	return approvedFlag ? 0 : 1;
}
