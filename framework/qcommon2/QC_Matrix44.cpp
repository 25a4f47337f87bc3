/*
 * Fills, compares and multiplies 4 x 4 matrices, and constructs them in raw memory. Both products
 * read their inputs completely before the output can disturb them, and both add their terms in the
 * same order, as regrouping float sums can change the last bits.
 */
#include "QC_Matrix44.h"

#include "QC_Memory.h"

#include <new>

void QC_Matrix44::SetIdentity()
{
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 4; ++column)
			m[row][column] = row == column ? 1.0f : 0.0f;
}

bool QC_Matrix44::operator==(const QC_Matrix44& aOther) const
{
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 4; ++column)
			if (m[row][column] != aOther.m[row][column])
				return false;
	return true;
}

void QC_Matrix44::MultiplyVector4(const float (&aVector)[4], float (&aOut)[4]) const
{
	// Copied first, since writing aOut[0] would otherwise change x for the later columns when both
	// arrays are the same.
	const float x = aVector[0];
	const float y = aVector[1];
	const float z = aVector[2];
	const float w = aVector[3];
	for (s32 column = 0; column < 4; ++column)
		aOut[column] = ((w * m[3][column] + z * m[2][column]) + y * m[1][column]) + x * m[0][column];
}

void QC_Matrix44::Multiply(QC_Matrix44& aOut, const QC_Matrix44& aA, const QC_Matrix44& aB)
{
	// Collected locally, because later rows still read all of aB, which aOut may be.
	float result[4][4];
	for (s32 row = 0; row < 4; ++row)
	{
		const float(&a)[4] = aA.m[row];
		for (s32 column = 0; column < 4; ++column)
			result[row][column] = ((a[3] * aB.m[3][column] + a[2] * aB.m[2][column]) + a[1] * aB.m[1][column]) + a[0] * aB.m[0][column];
	}
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 4; ++column)
			aOut.m[row][column] = result[row][column];
}

QC_Matrix44* QC_Matrix44::NewArray(const void* aOwner, s32 aCount)
{
	if (aCount <= 0)
		return nullptr;
	// Needs no null check: running out of memory ends the process inside the allocator. Three
	// matrices take 192 bytes.
	void* block = QC_AllocateForOwner(aOwner, sizeof(QC_Matrix44) * static_cast<std::size_t>(aCount));
	QC_Matrix44* matrices = static_cast<QC_Matrix44*>(block);
	for (s32 i = 0; i < aCount; ++i)
		new (&matrices[i]) QC_Matrix44();
	return matrices;
}

void QC_InitTwoIdentityMatrices(QC_Matrix44* aMatrices)
{
	// Placement new, so the memory may be uninitialised but must have room for 128 bytes.
	new (&aMatrices[0]) QC_Matrix44();
	new (&aMatrices[1]) QC_Matrix44();
}
