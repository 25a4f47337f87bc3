// The number types, the math module's rotations and angles, and StringToInt
// against independent results computed with numpy and zlib
// (tools/fixtures/number_types_reference.py).
#include "PythonReference.h"
#include "ScriptTestInterpreter.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace
{
	struct ReferenceCase
	{
		std::string myScript;
		double myTolerance = 0.0;
		std::vector<double> myValues;
	};

	// Reads lines of the form script, tab, tolerance, tab, values separated by spaces. Lines with
	// fewer than two tabs are skipped.
	std::vector<ReferenceCase> locParse(const std::string& anOutput)
	{
		std::vector<ReferenceCase> cases;
		std::istringstream lines(anOutput);
		std::string line;
		while (std::getline(lines, line))
		{
			const std::size_t first = line.find('\t');
			const std::size_t second = line.find('\t', first + 1);
			if (first == std::string::npos || second == std::string::npos)
				continue;
			ReferenceCase c;
			c.myScript = line.substr(0, first);
			c.myTolerance = std::stod(line.substr(first + 1, second - first - 1));
			std::istringstream values(line.substr(second + 1));
			double value;
			// Stops at the first text that is no number; the list is then too short and fails the
			// size check in the test.
			while (values >> value)
				c.myValues.push_back(value);
			cases.push_back(c);
		}
		return cases;
	}

	// Flattens r the way the reference prints its results.
	const char locFlatten[] =
		"def flatten(r):\n"
		"    if isinstance(r, Matrix33):\n"
		"        return [r(i // 3, i % 3) for i in range(9)]\n"
		"    if isinstance(r, Vector3):\n"
		"        return [r.X, r.Y, r.Z]\n"
		"    if isinstance(r, Vector2):\n"
		"        return [r.X, r.Y]\n"
		"    if isinstance(r, tuple):\n"
		"        return [float(x) for x in r]\n"
		"    return [float(r)]\n";

	class NumberTypesReference : public ScriptTest::Fixture
	{
	};
}

TEST_F(NumberTypesReference, EveryOperationAgreesWithNumpy)
{
	const PythonResult reference = RunPythonReference("number_types_reference.py", {});
	ASSERT_EQ(reference.myExitCode, 0) << reference.myOutput;
	const std::vector<ReferenceCase> cases = locParse(reference.myOutput);
	// Without this, output that could not be parsed would leave no cases and the test would pass.
	ASSERT_GT(cases.size(), 300u);
	ASSERT_EQ(Run(locFlatten), "");

	for (const ReferenceCase& c : cases)
	{
		SCOPED_TRACE(c.myScript);
		// Each script leaves its result in r. The cases share one namespace, which is also where
		// flatten stays defined.
		ASSERT_EQ(Run(c.myScript + "\nflat = flatten(r)\n"), "");
		// A borrowed reference, valid until the next case assigns flat again.
		PyObject* flat = PyDict_GetItemString(myNamespace, "flat");
		ASSERT_TRUE(flat && PyList_Check(flat));
		// Has to hold before the loop, because PyList_GET_ITEM does not check its index.
		ASSERT_EQ(static_cast<std::size_t>(PyList_GET_SIZE(flat)), c.myValues.size());
		for (std::size_t i = 0; i < c.myValues.size(); ++i)
		{
			const double got = PyFloat_AsDouble(PyList_GET_ITEM(flat, i));
			// The tolerance is absolute. A NaN fails too, since comparing it is false.
			EXPECT_LE(std::fabs(got - c.myValues[i]), c.myTolerance) << "value " << i << ": " << got << " instead of " << c.myValues[i];
		}
	}
}
