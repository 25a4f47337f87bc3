// What the commander data's analysis tells every AI step, before it
// refreshes the maps: the analysers of the first per-step list (the
// victory-location analyser and its kind), owned by the commander data once
// added (PL_CAI_CommanderAI_Data::AddAnalyser). Main thread only.
#pragma once

class PL_CAI_StepAnalyser
{
public:
	virtual ~PL_CAI_StepAnalyser() = default;
	virtual void Analyse() = 0;
};
