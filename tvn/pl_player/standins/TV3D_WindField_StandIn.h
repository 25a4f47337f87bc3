// TV3D_WindField_StandIn: the wind field until the vegetation's wind field
// exists. The main thread computes it from the mission's "myWind" and steps
// it every frame (its state: the time and the wind vector); the wind thread
// computes the wind over a small grid from a copy of that state. The grid is
// the worker's own, so the two never share memory.
#pragma once

#include "Ice.h"
#include "QC_Types.h"

#include <array>
#include <cmath>

class TV3D_WindField_StandIn
{
public:
	static constexpr u32 GRID_SIDE = 16;
	struct State
	{
		f32 myTime = 0.0f;
		f32 myWind[3] = { 0.0f, 0.0f, 0.0f };
		f32 myStrength = 1.0f;
		u64 mySteps = 0;
	};
	using Grid = std::array<f32, GRID_SIDE * GRID_SIDE>;

	// Main thread: the field from the mission's wind data (may be null).
	void Compute(const Ice* aWind)
	{
		const Ice* strength = Ice::GetMember(aWind, "myStrength", Ice::FAIL_SILENT);
		myState = State();
		myState.myStrength = strength ? Ice::GetValueFloat(strength) : 1.0f;
		myComputedFlag = true;
	}
	// Main thread: one frame of the field.
	void Step(f32 aFrameTime)
	{
		myState.myTime += aFrameTime;
		myState.myWind[0] = std::cos(myState.myTime) * myState.myStrength;
		myState.myWind[2] = std::sin(myState.myTime) * myState.myStrength;
		++myState.mySteps;
	}
	const State& GetState() const { return myState; }
	bool IsComputed() const { return myComputedFlag; }

	// Wind thread: the grid of aState.
	static void ComputeGrid(const State& aState, Grid& aGrid)
	{
		for (u32 i = 0; i < aGrid.size(); ++i)
		{
			const f32 x = f32(i % GRID_SIDE);
			const f32 z = f32(i / GRID_SIDE);
			aGrid[i] = aState.myWind[0] * std::sin(x + aState.myTime) + aState.myWind[2] * std::cos(z + aState.myTime);
		}
	}

private:
	State myState;
	bool myComputedFlag = false;
};
