// Filling vertex shader constant registers (float4 each) for the world's
// own shaders: one register from four values, and a row-vector matrix as
// the four registers of the shaders' mul(v, M). Pure.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"

inline void TV3D_SetRegister(f32* aRegister, f32 anX, f32 aY, f32 aZ, f32 aW)
{
	aRegister[0] = anX;
	aRegister[1] = aY;
	aRegister[2] = aZ;
	aRegister[3] = aW;
}

inline void TV3D_SetTransposedRegisters(const QC_Matrix44& aMatrix, f32 (*someRegisters)[4])
{
	for (s32 r = 0; r < 4; ++r)
		for (s32 c = 0; c < 4; ++c)
			someRegisters[r][c] = aMatrix.m[c][r];
}
