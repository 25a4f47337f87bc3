// The expected rotations of tools/fixtures/motion_reference.py (scipy's
// Rotation), read for the spline path and pose blend tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct QR_MotionTableRow
{
	std::string myKind; // "euler", "quat" or "nlerp"
	std::vector<double> myNumbers;
};

inline std::vector<QR_MotionTableRow> QR_ReadMotionTable(const char* aKind)
{
	std::vector<QR_MotionTableRow> rows;
	std::ifstream file(TVN_MOTION_TABLE);
	std::string text;
	while (std::getline(file, text))
	{
		std::istringstream line(text);
		QR_MotionTableRow row;
		line >> row.myKind;
		if (row.myKind != aKind)
			continue;
		double value;
		while (line >> value)
			row.myNumbers.push_back(value);
		rows.push_back(row);
	}
	return rows;
}
