// Recording stand-ins for the unit parts whose classes come with the unit
// behaviour (the seer, the death part, the landable marker, a weapon set...).
// While a PLG_RecordingParasites lives, the blocks it names make recording
// parts through the part registry; each part writes its making and every
// call it gets as one line "<block> <call>[ <argument>]" into myJournal. The
// destructor gives the registry back the factories it had before.
//
// Switches, by block name (empty: none): myFailingBlock makes no part (the
// factory answers null); myKillingBlock's Update destroys its unit;
// myErrorBlock's Update answers false.
//
// One instance at a time (the registry and the journal are process-wide).
#pragma once

#include "Ice.h"
#include "PLG_Unit.h"
#include "PLG_UnitParasite.h"
#include "PLG_UnitParasiteRegistry.h"
#include "QC_Hash.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class PLG_RecordingParasites
{
public:
	explicit PLG_RecordingParasites(std::vector<std::string> someBlocks)
		: myBlocks(std::move(someBlocks))
	{
		ourCurrent = this;
		for (const std::string& block : myBlocks)
		{
			const PLG_UnitParasiteRegistry::Entry* entry = PLG_UnitParasiteRegistry::Find(QC_HashString(block.c_str()));
			myPrevious.push_back(entry ? entry->myFactory : nullptr);
			(void)PLG_UnitParasiteRegistry::Register(block.c_str(), &Make);
		}
	}
	~PLG_RecordingParasites()
	{
		for (size_t i = 0; i < myBlocks.size(); ++i)
			(void)PLG_UnitParasiteRegistry::Register(myBlocks[i].c_str(), myPrevious[i]);
		ourCurrent = nullptr;
	}
	PLG_RecordingParasites(const PLG_RecordingParasites&) = delete;
	PLG_RecordingParasites& operator=(const PLG_RecordingParasites&) = delete;

	std::vector<std::string> myJournal;
	std::string myFailingBlock;
	std::string myKillingBlock;
	std::string myErrorBlock;

private:
	class Part : public PLG_UnitParasite
	{
	public:
		Part(PLG_Unit* aUnit, PLG_RecordingParasites& aRecorder, std::string aBlock, u32 anInstanceId)
			: PLG_UnitParasite(aUnit)
			, myRecorder(aRecorder)
			, myBlock(std::move(aBlock))
		{
			Write("made", std::to_string(anInstanceId));
		}
		~Part() override { Write("deleted"); }

		void DebugDraw() override { Write("DebugDraw"); }
		void OnUnitKilled() override { Write("OnUnitKilled"); }
		void OnUnitRestored() override { Write("OnUnitRestored"); }
		void OnUnitInit(bool anInitFlag) override { Write("OnUnitInit", anInitFlag ? "true" : "false"); }
		bool Reload() override
		{
			Write("Reload");
			return true;
		}
		void ShiftTimes(f32 aDelta) override
		{
			char text[32];
			std::snprintf(text, sizeof(text), "%g", double(aDelta));
			Write("ShiftTimes", text);
		}
		bool Update() override
		{
			Write("Update");
			if (myBlock == myRecorder.myKillingBlock)
				myUnit->EnterKilledState();
			return myBlock != myRecorder.myErrorBlock;
		}

	private:
		void Write(const char* aCall, const std::string& anArgument = std::string())
		{
			myRecorder.myJournal.push_back(myBlock + " " + aCall + (anArgument.empty() ? "" : " " + anArgument));
		}

		PLG_RecordingParasites& myRecorder;
		std::string myBlock;
	};

	static PLG_UnitParasite* Make(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
	{
		PLG_RecordingParasites* recorder = ourCurrent;
		if (!recorder)
			return nullptr;
		for (const std::string& block : recorder->myBlocks)
		{
			if (QC_HashString(block.c_str()) != Ice::GetType(aBlock))
				continue;
			if (block == recorder->myFailingBlock)
				return nullptr;
			return new Part(&aUnit, *recorder, block, anInstanceId);
		}
		return nullptr;
	}

	static inline PLG_RecordingParasites* ourCurrent = nullptr;
	std::vector<std::string> myBlocks;
	std::vector<PLG_UnitParasiteRegistry::Factory> myPrevious;
};
