// General 4x4 inversion against numpy's inverses over a table of matrices
// (tools/fixtures/matrix_inverse_reference.py), in place and into another
// matrix; singular ones leave the destination as it was.
#include "QR_MathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// One matrix of the table. The reference inverse is kept in double, so that it adds no
	// rounding of its own to the comparison.
	struct InverseTableEntry
	{
		std::string myName;
		QC_Matrix44 mySource;
		bool mySingularFlag = false;
		double myInverse[16] = {};
	};

	std::vector<InverseTableEntry> InverseTableLoad()
	{
		std::vector<InverseTableEntry> entries;
		// The path is a macro set by the build. A file that cannot be opened gives an empty list,
		// which the caller's check on the number of entries turns into a failure.
		std::ifstream file(TVN_MATRIX_INVERSE_TABLE);
		std::string text;
		while (std::getline(file, text))
		{
			// A matrix line opens a new entry and the other tags fill the last one, so the table
			// has to begin with a matrix line. Lines with other tags are passed over.
			std::istringstream line(text);
			std::string tag;
			line >> tag;
			if (tag == "matrix")
			{
				entries.emplace_back();
				line >> entries.back().myName;
			}
			else if (tag == "source")
			{
				for (s32 i = 0; i < 16; ++i)
					line >> entries.back().mySource.m[i / 4][i % 4];
			}
			else if (tag == "inverse")
			{
				for (double& value : entries.back().myInverse)
					line >> value;
			}
			else if (tag == "singular")
				entries.back().mySingularFlag = true;
		}
		return entries;
	}

	TEST(QR_MathUtil, InvertMatrixAgreesWithNumpy)
	{
		const std::vector<InverseTableEntry> entries = InverseTableLoad();
		ASSERT_GE(entries.size(), 10u);
		for (const InverseTableEntry& entry : entries)
		{
			QC_Matrix44 inverse;
			// The odd value tells a destination left alone from one that was reset to its default.
			inverse.m[0][0] = 42.0f;
			const QC_Matrix44 before = inverse;
			const bool invertedFlag = QR_MathUtil::InvertMatrix(entry.mySource, inverse);
			EXPECT_EQ(invertedFlag, !entry.mySingularFlag) << entry.myName;
			if (entry.mySingularFlag)
			{
				EXPECT_TRUE(inverse == before) << entry.myName;
				continue;
			}
			// The tolerance grows with the largest element of the inverse but never falls below
			// that for one: a largest element of 500 allows 0.001.
			double largest = 1.0;
			for (double value : entry.myInverse)
				largest = std::max(largest, std::fabs(value));
			for (s32 i = 0; i < 16; ++i)
				EXPECT_NEAR(inverse.m[i / 4][i % 4], entry.myInverse[i], 2e-6 * largest) << entry.myName << " element " << i;

			// In place gives the same floats.
			QC_Matrix44 inPlace = entry.mySource;
			// Source and destination are the same object, so writing a result before all inputs
			// are read would change the later elements. Equality is exact, without a tolerance.
			ASSERT_TRUE(QR_MathUtil::InvertMatrix(inPlace, inPlace));
			EXPECT_TRUE(inPlace == inverse) << entry.myName;
		}
	}
}
