// Any bytes as a compiled data file (".ice") of sound data: the engine is
// made with its member "settings" as the sound settings (budget group limits,
// stereo separation table), the same file's "QS_Sound" definitions (inside
// "QS_SoundGroup" groups too) are added as managed sounds, then each found
// id is played, played at a position, the frame updated and a block mixed;
// the first definition also makes a stand-alone 3D instance. An odd-sized
// input loads with delayed loading on. The engine renders on demand (no
// output, no mixer thread) and is shut down after every input. The specs may
// name "a.wav" (mono) and "b.wav" (stereo), written beside the input.
#include "Ice.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"

#include "FuzzFiles.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// A 16-bit PCM WAV file of aFrames frames of a ramp.
	std::vector<uint8_t> FuzzWave(uint16_t aChannels, uint32_t aRate, uint32_t aFrames)
	{
		const uint32_t dataBytes = aFrames * aChannels * 2;
		std::vector<uint8_t> bytes(44 + dataBytes);
		auto put32 = [&](size_t anAt, uint32_t aValue) { std::memcpy(&bytes[anAt], &aValue, 4); };
		auto put16 = [&](size_t anAt, uint16_t aValue) { std::memcpy(&bytes[anAt], &aValue, 2); };
		std::memcpy(&bytes[0], "RIFF", 4);
		put32(4, 36 + dataBytes);
		std::memcpy(&bytes[8], "WAVEfmt ", 8);
		put32(16, 16);
		put16(20, 1);
		put16(22, aChannels);
		put32(24, aRate);
		put32(28, aRate * aChannels * 2);
		put16(32, uint16_t(aChannels * 2));
		put16(34, 16);
		std::memcpy(&bytes[36], "data", 4);
		put32(40, dataBytes);
		for (uint32_t i = 0; i < aFrames * aChannels; ++i)
			put16(44 + i * 2, uint16_t(int16_t((i * 397) % 20000 - 10000)));
		return bytes;
	}

	// The ids of the "QS_Sound" entries under aNode (groups walked), and the
	// first definition.
	void FuzzCollect(const Ice* aNode, s32 aDepth, std::vector<s32>& someIds, const Ice*& aFirst)
	{
		const u32 count = Ice::GetNumMembers(aNode, true);
		for (u32 i = 0; i < count && someIds.size() < 64; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(aNode, i);
			if (Ice::IsType(entry, "QS_Sound"))
			{
				someIds.push_back(s32(Ice::GetName(entry)));
				aFirst = aFirst ? aFirst : entry;
			}
			else if (Ice::IsType(entry, "QS_SoundGroup") && aDepth < 16)
				FuzzCollect(entry, aDepth + 1, someIds, aFirst);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const bool ourWavesFlag = [] {
		const std::vector<uint8_t> mono = FuzzWave(1, 22050, 2205);
		const std::vector<uint8_t> stereo = FuzzWave(2, 44100, 4410);
		return FuzzWriteInput(FuzzFolder() + "/a.wav", mono.data(), mono.size()) &&
			FuzzWriteInput(FuzzFolder() + "/b.wav", stereo.data(), stereo.size());
	}();
	if (!ourWavesFlag || aSize > (1u << 20))
		return 0;
	FuzzWorkingFolder folder;
	if (!folder.IsChanged() || !FuzzWriteInput("input.ice", aData, aSize))
		return 0;

	Ice* root = Ice::Create("input.ice");
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	QI_Time::ourCurrentTime = 0.0f;
	QI_Time::ourElapsedTime = 0.0f;
	if (QS2_MilesEngine::Create("", 2, Ice::GetMember(root, "settings", Ice::FAIL_SILENT)))
	{
		QS2_Utility::ourDelayedLoadFlag = (aSize & 1) != 0;
		(void)QS2_Utility::AddManagedSoundsFromFile("input.ice");
		QS2_Utility::ourDelayedLoadFlag = false;
		std::vector<s32> ids;
		const Ice* first = nullptr;
		FuzzCollect(root, 0, ids, first);
		QS2_Engine::ourEngine->SetListener(0.0f, 0.0f, 0.0f, 0.0f);
		for (size_t i = 0; i < ids.size(); ++i)
		{
			(void)QS2_Utility::Play(ids[i]);
			(void)QS2_Utility::PlayAtPosition(ids[i], f32(i) * 3.0f, 0.0f, -f32(i) * 2.0f);
			(void)QS2_Utility::PlayAtPosition(ids[i], 1.0f, 0.0f, 1.0f);
		}
		QS2_SoundInstance* single = first ? QS2_Utility::Create3DSound(first) : nullptr;
		auto* engine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
		for (s32 frame = 0; frame < 3; ++frame)
		{
			QI_Time::ourElapsedTime = 0.05f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.05f;
			engine->Update();
			engine->RenderBlock(1024);
		}
		if (single)
			engine->DestroyInstance(single);
		QS2_Utility::DestroyAll();
		QS2_Engine::Shutdown();
	}
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
	Ice::Delete(root);
	return 0;
}
