// PLP_StepFaults: the named steps of the player view's loading and frame (the
// names its call record gives them) that a test makes fail, so that each
// step's failure path can be reached; no step fails unless a test names it.
// Main thread, and the loading thread during the view's Init.
#pragma once

#include <cstring>
#include <string>

class PLP_StepFaults
{
public:
	// False only for the step set to fail.
	bool Passes(const char* aStep) const { return myFailing.empty() || std::strcmp(myFailing.c_str(), aStep) != 0; }
	// aStep fails from now on (null or empty: none).
	void SetFailing(const char* aStep) { myFailing = aStep ? aStep : ""; }

private:
	std::string myFailing;
};
