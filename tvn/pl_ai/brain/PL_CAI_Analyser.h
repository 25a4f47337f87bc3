// Analysers: objects the commander data tells once per AI step (before its
// maps are updated) and that may post needs to the military brain. The
// commander data owns them (its analyser list) and deletes them; the brain's
// Init makes the one analyser of the AI, PL_CAI_Analyser_VL.
//
// PL_CAI_Analyser_VL judges the balance of the victory locations: with a
// own, b enemy and c neutral locations (T = a + b + c, nothing posted for
// T = 0) and m = 0.7 when an active objective has objective type 5, else 1,
// it posts to list 0 one need of need type 4 each step:
//   myNeedFactor        (max(a / T, b / T) + 0.5) x m
//   myDesperationFactor 0.1 when exactly one location is not the enemy's;
//                       else (1 - b / T) x 3.3333333 when b / T > 0.7;
//                       else 1.0
// Nothing is posted when the post lists have no list 0. Main thread only.
#pragma once

#include "PL_CAI_StepAnalyser.h"

#include "QC_Types.h"

#include <memory>

class PL_CAI_CommanderAI_Data;
class PL_CAI_PostLists;

class PL_CAI_Analyser : public PL_CAI_StepAnalyser
{
public:
	// Holds the brain's post lists (borrowed).
	struct PostListsHolder
	{
		PL_CAI_PostLists* myPostLists = nullptr;
	};

	// Takes the holder; the commander data is borrowed.
	PL_CAI_Analyser(std::unique_ptr<PostListsHolder> aHolder, PL_CAI_CommanderAI_Data* aData);
	~PL_CAI_Analyser() override;
	PL_CAI_Analyser(const PL_CAI_Analyser&) = delete;
	PL_CAI_Analyser& operator=(const PL_CAI_Analyser&) = delete;

	void Analyse() override = 0;

protected:
	std::unique_ptr<PostListsHolder> myHolder;
	PL_CAI_CommanderAI_Data* myCommanderData;
};

class PL_CAI_Analyser_VL : public PL_CAI_Analyser
{
public:
	// An objective of this type weighs the need down (0.7).
	static constexpr s32 ourWeighingObjectiveType = 5;

	using PL_CAI_Analyser::PL_CAI_Analyser;
	void Analyse() override;
};
