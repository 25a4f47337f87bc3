// The host's cost of its remote players: the harbor match of eight players,
// four a side, with 64 units each (512, the unit container's whole table;
// a quarter tanks that stand and fire, the rest marksmen ordered across to
// the other side's lines, as bench_match's scaled match), hosted through the
// real connection factory with 0, 1, 4 or 7 remote players attached over
// loopback. Each remote player is a raw socket that sends the connection
// request and then only reads. One iteration is one game step of 0.05 s
// with the host's receive and send around it, from the fifth simulated
// second on.
// Counted: "sim_s_per_wall_s" (compare 7 clients with 0: the goal is at
// most 1.5 times the cost), "client_bytes_per_s" (bytes a second of
// simulated time each client received; the goal is at most 16 KB) and
// "units_left".
// BM_HostedMatchWithClientProcesses: the same match with 2 joining clients
// as processes of their own (bench/clients/join_client: the client
// connection factory and the server proxy reading every host message);
// "client_process_bytes_per_s" is what each of them received a second of
// simulated time, "host_cost" the host's wall seconds a simulated second.
#include "bench_HarborMatch.h"

#include "PLCO_TeamPair.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLR_Client.h"
#include "QN_WriteMessage.h"
#include "TVNR_ClientFactory.h"
#include "TVNR_Handshake.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
	const f32 locStep = 0.05f;
	const u8 locPlayers = 8;
	const s32 locUnitsPerPlayer = 64;

	// Collects what a message would send.
	class ByteSink : public QN_IWriteableDataStream
	{
	public:
		QN_ConnectionStatus Send(const void* aData, u32 aLength) override
		{
			const u8* bytes = static_cast<const u8*>(aData);
			myBytes.insert(myBytes.end(), bytes, bytes + aLength);
			return QN_CONN_OK;
		}
		u32 GetRecommendedBufferSize() override { return 1364; }
		std::vector<u8> myBytes;
	};

	// A remote player over loopback that only listens.
	class Listener
	{
	public:
		~Listener()
		{
			if (mySocket >= 0)
				close(mySocket);
		}
		bool Connect(u16 aPort, u32 anIndex)
		{
			mySocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			address.sin_port = htons(aPort);
			if (mySocket < 0 || connect(mySocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
				return false;
			fcntl(mySocket, F_SETFL, O_NONBLOCK);
			TVNR_Handshake::Request request;
			request.myPlayerName[0] = u'R';
			request.myPlayerName[1] = char16_t(u'0' + anIndex);
			QN_WriteMessage message(TVNR_Handshake::ourClientPacketCapacity);
			TVNR_Handshake::WriteRequest(message, request);
			ByteSink sink;
			(void)message.SendMe(sink, true);
			return send(mySocket, sink.myBytes.data(), sink.myBytes.size(), MSG_NOSIGNAL) == ssize_t(sink.myBytes.size());
		}
		void Drain()
		{
			u8 buffer[65536];
			for (;;)
			{
				const ssize_t got = recv(mySocket, buffer, sizeof(buffer), 0);
				if (got <= 0)
					return;
				myBytes += u64(got);
			}
		}
		u64 myBytes = 0;

	private:
		int mySocket = -1;
	};

	class HostedMatch
	{
	public:
		// aProcesses: joining clients started as processes of their own.
		explicit HostedMatch(u32 aClients, u32 aProcesses = 0) : myHarbor(locStep, true)
		{
			PLG_RegisterShooterKinds();
			PLG_Game* game = myHarbor.GetGame();
			if (!game)
				return;
			PLCO_PlayerInfoTable& table = myHarbor.GetMission().GetPlayerTable();
			for (u8 slot = 0; slot < locPlayers; ++slot)
			{
				myPlayers.push_back(std::make_unique<PLCO_RecordingPlayer>(table, slot, myTeams, -1.0f));
				PLCO_RecordingPlayer& player = *myPlayers.back();
				if (!game->AddPlayer(&player) || !game->PlayerHaveFinishedLoading(&player) || !game->PlayerJoinTeam(&player, TeamOf(slot), true, false))
					return;
			}
			if (!BenchPlaceCrossingUnits(myHarbor, myPlayers, locUnitsPerPlayer) || game->GetUnits().GetNumUnits() != locUnitsPerPlayer * locPlayers)
				return;
			mySettings.myBanFileName = "/nonexistent/banlist.txt";
			myHost.reset(TVNR_ClientFactory::Create(&table, nullptr, 0, u"", false, &mySettings));
			if (!myHost)
				return;
			game->myHostedFlag = true;
			myHost->myGame = game;
			myHost->myPlayingTeams = myTeams;
			for (u32 i = 0; i < aClients; ++i)
			{
				myClients.push_back(std::make_unique<Listener>());
				if (!myClients.back()->Connect(myHost->GetBoundPort(), i))
					return;
			}
			for (u32 i = 0; i < aProcesses; ++i)
				if (!StartProcess(myHost->GetBoundPort()))
					return;
			aClients += aProcesses;
			// The handshakes, then each remote player in the match on a side.
			for (s32 frame = 0; frame < 20000 && myHost->GetNumClients() < aClients; ++frame)
			{
				myHost->ListenAll();
				(void)myHost->Receive(game);
				(void)myHost->Send(game);
				for (auto& client : myClients)
					client->Drain();
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			if (myHost->GetNumClients() != aClients)
				return;
			for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
			{
				PLR_Client* client = myHost->GetClient(slot);
				if (!client)
					continue;
				if (!client->GetPlayer() || !game->PlayerHaveFinishedLoading(client->GetPlayer())
					|| !game->PlayerJoinTeam(client->GetPlayer(), TeamOf(u8(slot)), true, false))
					return;
			}
			myReadyFlag = true;
		}
		HostedMatch(const HostedMatch&) = delete;
		HostedMatch& operator=(const HostedMatch&) = delete;
		~HostedMatch()
		{
			myClients.clear();
			if (myHost)
			{
				myHost->DetachPlayers();
				myHost->myGame = nullptr;
			}
			(void)FinishProcesses();
		}

		// The host closes every connection; each client process ends and
		// reports the bytes it received.
		std::vector<u64> FinishProcesses()
		{
			// The clients read what is on its way first.
			if (!myProcesses.empty())
				std::this_thread::sleep_for(std::chrono::milliseconds(1000));
			if (myHost)
			{
				myHost->DetachPlayers();
				myHost->myGame = nullptr;
				myHost.reset();
			}
			std::vector<u64> bytes;
			for (Process& process : myProcesses)
			{
				char line[256] = {};
				unsigned long long received = 0;
				if (process.myOutput && std::fgets(line, sizeof(line), process.myOutput) && std::sscanf(line, "bytes %llu", &received) == 1)
					bytes.push_back(received);
				if (process.myOutput)
					std::fclose(process.myOutput);
				int status = 0;
				(void)waitpid(process.myId, &status, 0);
			}
			myProcesses.clear();
			return bytes;
		}

		static s32 TeamOf(u8 aSlot) { return aSlot % 2 == 0 ? 1 : 2; }
		bool IsReady() const { return myReadyFlag; }
		PLG_Game& GetGame() { return *myHarbor.GetGame(); }

		// One host frame: the clients' commands, the game step, the events
		// out; then the clients read.
		void Step()
		{
			PLG_Game* game = myHarbor.GetGame();
			(void)myHost->Receive(game);
			myHarbor.Step(myPlayers);
			myHost->RemoveDroppedClients();
			(void)myHost->Send(game);
			for (auto& client : myClients)
				client->Drain();
		}
		u64 ClientBytes() const
		{
			u64 bytes = 0;
			for (const auto& client : myClients)
				bytes += client->myBytes;
			return bytes;
		}
		u32 GetNumClients() const { return u32(myClients.size()); }

	private:
		struct Process
		{
			pid_t myId = -1;
			FILE* myOutput = nullptr;
		};
		bool StartProcess(u16 aPort)
		{
			int pipes[2];
			if (pipe(pipes) != 0)
				return false;
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
			posix_spawn_file_actions_addclose(&actions, pipes[0]);
			const std::string port = std::to_string(aPort);
			char* arguments[] = {const_cast<char*>(TVN_JOIN_CLIENT), const_cast<char*>(port.c_str()), const_cast<char*>("600"), nullptr};
			Process process;
			const int result = posix_spawn(&process.myId, TVN_JOIN_CLIENT, &actions, nullptr, arguments, environ);
			posix_spawn_file_actions_destroy(&actions);
			close(pipes[1]);
			if (result != 0)
			{
				close(pipes[0]);
				return false;
			}
			process.myOutput = fdopen(pipes[0], "r");
			myProcesses.push_back(process);
			return true;
		}

		// The game goes before its players, and they before their teams;
		// the host's connections before the game.
		PLCO_TeamPair myTeams;
		std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myPlayers;
		BenchHarborMatch myHarbor;
		TVNR_HostSettings mySettings;
		std::unique_ptr<TVNR_ClientFactory> myHost;
		std::vector<std::unique_ptr<Listener>> myClients;
		std::vector<Process> myProcesses;
		bool myReadyFlag = false;
	};

	void BM_HostedMatch(benchmark::State& aState)
	{
		HostedMatch match(u32(aState.range(0)));
		if (!match.IsReady())
		{
			aState.SkipWithError("the hosted harbor match could not be set up");
			return;
		}
		const s32 warmUpSteps = 100;
		for (s32 i = 0; i < warmUpSteps; ++i)
			match.Step();
		const u64 bytesBefore = match.ClientBytes();
		for (auto _ : aState)
			match.Step();
		const f64 simulated = f64(aState.iterations()) * f64(locStep);
		aState.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
		const u32 clients = match.GetNumClients();
		aState.counters["client_bytes_per_s"] = clients > 0 && simulated > 0.0 ? f64(match.ClientBytes() - bytesBefore) / f64(clients) / simulated : 0.0;
		aState.counters["units_left"] = f64(match.GetGame().GetUnits().GetNumUnits());
	}
	void BM_HostedMatchWithClientProcesses(benchmark::State& aState)
	{
		HostedMatch match(0, u32(aState.range(0)));
		if (!match.IsReady())
		{
			aState.SkipWithError("the hosted harbor match with client processes could not be set up");
			return;
		}
		const s32 warmUpSteps = 100;
		for (s32 i = 0; i < warmUpSteps; ++i)
			match.Step();
		const auto start = std::chrono::steady_clock::now();
		for (auto _ : aState)
			match.Step();
		const f64 wall = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
		const f64 simulated = f64(aState.iterations()) * f64(locStep);
		const f64 wholeRun = simulated + f64(warmUpSteps) * f64(locStep);
		const std::vector<u64> bytes = match.FinishProcesses();
		if (bytes.size() != u64(aState.range(0)))
		{
			aState.SkipWithError("a client process did not report");
			return;
		}
		u64 total = 0;
		for (u64 received : bytes)
			total += received;
		aState.counters["client_process_bytes_per_s"] = f64(total) / f64(bytes.size()) / wholeRun;
		aState.counters["host_cost"] = simulated > 0.0 ? wall / simulated : 0.0;
		aState.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
	}

	// Thirty simulated seconds after the first five.
	BENCHMARK(BM_HostedMatch)->Arg(0)->Arg(1)->Arg(4)->Arg(7)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);
	BENCHMARK(BM_HostedMatchWithClientProcesses)->Arg(2)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);
}
