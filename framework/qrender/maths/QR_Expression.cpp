/*
 * Turns a text expression into a tree of nodes that evaluates to a float. Parse hands the text to
 * PrivParse, which recurses for the arguments and makes a node from the keyword table or, failing
 * that, a register, constant or variable leaf. Register and variable nodes hold addresses, so
 * evaluation reads and writes live values, and a tree must not be evaluated once the context or
 * the variables it points to are gone. A node owns its children, so deleting the root frees the
 * tree. Variables have to be added before a text that names them is parsed.
 */
#include "QR_Expression.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QC_StringUtil.h"
#include "QR_MathUtil.h"
#include "QR_Render.h"

#include <cmath>
#include <cstring>

QR_ExpContext* QR_ExpContext::ourContext = nullptr;

namespace
{
	// The pass count of a DO: none unless above 0, at most the loop cap.
	s32 LoopCount(float aValue)
	{
		// Written as a negation so that NaN also gives no passes; 0.9 gives none either.
		if (!(aValue >= 1.0f))
			return 0;
		// The cap is applied before the cast, since converting a float beyond the range of s32 is
		// undefined.
		if (aValue >= float(QR_ExpFunc::ourMaxLoopCount))
			return QR_ExpFunc::ourMaxLoopCount;
		return s32(aValue);
	}

	constexpr float ourRandomScale = 3.0518509e-5f; // the float nearest to 1/32767

#define QR_EXP_UNARY(NAME, EXPR) \
	class NAME : public QR_ExpFunc \
	{ \
	public: \
		float Evaluate() override \
		{ \
			const float a = PrivChild(0); \
			return EXPR; \
		} \
	};
// Both operands go into locals first, which fixes the order a, then b. That matters when an
// argument assigns a variable the other one reads.
#define QR_EXP_BINARY(NAME, EXPR) \
	class NAME : public QR_ExpFunc \
	{ \
	public: \
		float Evaluate() override \
		{ \
			const float a = PrivChild(0); \
			const float b = PrivChild(1); \
			return EXPR; \
		} \
	};

	QR_EXP_UNARY(QR_ExpSin, std::sin(a))
	QR_EXP_UNARY(QR_ExpCos, std::cos(a))
	QR_EXP_UNARY(QR_ExpTan, std::tan(a))
	QR_EXP_UNARY(QR_ExpAtan, std::atan(a))
	QR_EXP_UNARY(QR_ExpSqr, a * a)
	QR_EXP_UNARY(QR_ExpSqrt, std::sqrt(a))
	QR_EXP_UNARY(QR_ExpRound, std::trunc(a))
	QR_EXP_UNARY(QR_ExpAbs, a >= 0.0f ? a : -a)
	QR_EXP_UNARY(QR_ExpNeg, -a)
	QR_EXP_BINARY(QR_ExpRnd, a + float(QC_Rand15()) * (b - a) * ourRandomScale)
	QR_EXP_BINARY(QR_ExpMin, b > a ? a : b)
	QR_EXP_BINARY(QR_ExpMax, b < a ? a : b)
	QR_EXP_BINARY(QR_ExpAdd, a + b)
	QR_EXP_BINARY(QR_ExpSub, a - b)
	QR_EXP_BINARY(QR_ExpMul, a * b)
	QR_EXP_BINARY(QR_ExpDiv, a / b)
#undef QR_EXP_UNARY
#undef QR_EXP_BINARY

	class QR_ExpLimit : public QR_ExpFunc
	{
	public:
		float Evaluate() override
		{
			const float a = PrivChild(0);
			// All three arguments are evaluated even when the first test settles the result, so
			// assignments inside them take place. LIMIT(5,0,3) gives 3 and LIMIT(-1,0,3) gives 0;
			// if the bounds cross, a value below b still gives b.
			const float b = PrivChild(1);
			const float c = PrivChild(2);
			if (b > a)
				return b;
			return a > c ? c : a;
		}
	};

	// The result tells which way the test went, 1 or 0, and not the value of the branch. Only the
	// chosen branch is evaluated, so the other one's assignments do not happen.
	class QR_ExpIf : public QR_ExpFunc
	{
	public:
		float Evaluate() override
		{
			if (PrivChild(0) != 0.0f)
			{
				PrivChild(1);
				return 1.0f;
			}
			if (myChildCount == 3)
				PrivChild(2);
			return 0.0f;
		}
	};

	// IFEQUAL, IFNOTEQUAL, IFBELOW, IFABOVE: a, b, then c or the optional d.
	template <typename Test>
	class QR_ExpIfCompare : public QR_ExpFunc
	{
	public:
		float Evaluate() override
		{
			const float a = PrivChild(0);
			const float b = PrivChild(1);
			if (Test()(a, b))
			{
				PrivChild(2);
				return 1.0f;
			}
			if (myChildCount == 4)
				PrivChild(3);
			return 0.0f;
		}
	};
	struct Equal { bool operator()(float a, float b) const { return a == b; } };
	struct NotEqual { bool operator()(float a, float b) const { return a != b; } };
	struct Below { bool operator()(float a, float b) const { return a < b; } };
	struct Above { bool operator()(float a, float b) const { return a > b; } };
	using QR_ExpIfEqual = QR_ExpIfCompare<Equal>;
	using QR_ExpIfNotEqual = QR_ExpIfCompare<NotEqual>;
	using QR_ExpIfBelow = QR_ExpIfCompare<Below>;
	using QR_ExpIfAbove = QR_ExpIfCompare<Above>;

	class QR_ExpDo : public QR_ExpFunc
	{
	public:
		float Evaluate() override
		{
			const s32 count = LoopCount(PrivChild(0));
			for (s32 i = 0; i < count; ++i)
				PrivChild(1);
			return 0.0f;
		}
	};

	class QR_ExpWhile : public QR_ExpFunc
	{
	public:
		float Evaluate() override
		{
			s32 passes = 0;
			while (PrivChild(0) != 0.0f)
			{
				// Checked after the condition and before the body: the body runs at most
				// ourMaxLoopCount times, the condition once more than that. A loop whose condition
				// never turns 0 therefore still ends.
				if (passes == ourMaxLoopCount)
				{
					QC_ERROR("WHILE stopped after %d passes", ourMaxLoopCount);
					break;
				}
				PrivChild(1);
				++passes;
			}
			return 0.0f;
		}
	};

	// Runs its arguments in order for their side effects, which lets several assignments stand
	// where one expression is expected.
	class QR_ExpNull : public QR_ExpFunc
	{
	public:
		float Evaluate() override
		{
			for (s32 i = 0; i < myChildCount; ++i)
				PrivChild(i);
			return 0.0f;
		}
	};

	class QR_ExpGetY : public QR_ExpFunc
	{
	public:
		float Evaluate() override { return 0.0f; }
	};

	struct Keyword
	{
		const char* myName;
		s32 myArgumentCount; // the arguments the operation reads at least
		QR_ExpFunc* (*myMake)();
	};

	template <typename T>
	QR_ExpFunc* Make()
	{
		return new T();
	}

	// Names are compared whole, so IF does not catch IFEQUAL and the order of the entries does not
	// matter. The counts are minimums: the optional last branch of the IF family is not included.
	const Keyword ourKeywords[] = {
		{"SIN", 1, Make<QR_ExpSin>},
		{"COS", 1, Make<QR_ExpCos>},
		{"TAN", 1, Make<QR_ExpTan>},
		{"ATAN", 1, Make<QR_ExpAtan>},
		{"SQR", 1, Make<QR_ExpSqr>},
		{"SQRT", 1, Make<QR_ExpSqrt>},
		{"RND", 2, Make<QR_ExpRnd>},
		{"ROUND", 1, Make<QR_ExpRound>},
		{"ABS", 1, Make<QR_ExpAbs>},
		{"MIN", 2, Make<QR_ExpMin>},
		{"MAX", 2, Make<QR_ExpMax>},
		{"LIMIT", 3, Make<QR_ExpLimit>},
		{"ADD", 2, Make<QR_ExpAdd>},
		{"SUB", 2, Make<QR_ExpSub>},
		{"MUL", 2, Make<QR_ExpMul>},
		{"DIV", 2, Make<QR_ExpDiv>},
		{"NEG", 1, Make<QR_ExpNeg>},
		{"IF", 2, Make<QR_ExpIf>},
		{"IFEQUAL", 3, Make<QR_ExpIfEqual>},
		{"IFNOTEQUAL", 3, Make<QR_ExpIfNotEqual>},
		{"IFBELOW", 3, Make<QR_ExpIfBelow>},
		{"IFABOVE", 3, Make<QR_ExpIfAbove>},
		{"DO", 2, Make<QR_ExpDo>},
		{"WHILE", 2, Make<QR_ExpWhile>},
		{"NULL", 0, Make<QR_ExpNull>},
		{"GETY", 0, Make<QR_ExpGetY>},
	};

	const Keyword* FindKeyword(const char* aToken)
	{
		for (const Keyword& keyword : ourKeywords)
		{
			if (QC_EqualsNoCase(aToken, keyword.myName))
				return &keyword;
		}
		return nullptr;
	}

	char* SkipBlanks(char* aText)
	{
		while (*aText == ' ' || *aText == '\t')
			++aText;
		return aText;
	}

	bool IsDigit(char aChar) { return aChar >= '0' && aChar <= '9'; }
}

QR_ExpFunc::~QR_ExpFunc()
{
	for (s32 i = 0; i < myChildCount; ++i)
		delete myChildren[i];
	delete[] myChildren;
}

bool QR_ExpFunc::AddChild(QR_ExpFunc* aChild)
{
	// The child is owned from the call on, even on failure, so the caller must not delete it after
	// a false return.
	if (myChildCount == 255)
	{
		delete aChild;
		return false;
	}
	// One more entry per argument; expressions are short.
	QR_ExpFunc** children = new QR_ExpFunc*[myChildCount + 1];
	for (s32 i = 0; i < myChildCount; ++i)
		children[i] = myChildren[i];
	children[myChildCount] = aChild;
	delete[] myChildren;
	myChildren = children;
	++myChildCount;
	return true;
}

// Without an argument the node reads its variable; with one it assigns. ST0(ADD(ST0,1)) thus adds
// 1 to register 0 on each evaluation.
float QR_ExpVar::Evaluate()
{
	if (myChildCount == 0)
	{
		switch (myType)
		{
		case QR_EXP_VAR_DOUBLE:
			return float(*static_cast<const double*>(myAddress));
		case QR_EXP_VAR_INT:
			return float(*static_cast<const s32*>(myAddress));
		case QR_EXP_VAR_BYTE:
			return float(*static_cast<const u8*>(myAddress));
		default:
			return *static_cast<const float*>(myAddress);
		}
	}
	const float value = PrivChild(0);
	switch (myType)
	{
	case QR_EXP_VAR_DOUBLE:
		*static_cast<double*>(myAddress) = value;
		break;
	case QR_EXP_VAR_INT:
		*static_cast<s32*>(myAddress) = QR_MathUtil::TruncateToInt(value);
		break;
	// Keeps the low eight bits and does not clamp: 300 is stored as 44, -1 as 255.
	case QR_EXP_VAR_BYTE:
		*static_cast<u8*>(myAddress) = u8(u32(QR_MathUtil::TruncateToInt(value)) & 0xFFu);
		break;
	default:
		*static_cast<float*>(myAddress) = value;
		break;
	}
	// The value before conversion is returned: assigning 2.7 to an integer stores 2 but yields
	// 2.7.
	return value;
}

QR_ExpContext::QR_ExpContext()
{
	for (float& value : myRegisters)
		value = 0.0f;
	myVariables.Init(0, 16);
}

QR_ExpContext* QR_ExpContext::Create()
{
	if (!ourContext)
	{
		ourContext = new QR_ExpContext();
		// The hook ties the context's end to the renderer's; Destroy takes it back only if it is
		// still this one.
		QR_Render::ourDestroyedHook = &QR_ExpContext::Destroy;
	}
	return ourContext;
}

void QR_ExpContext::Destroy()
{
	delete ourContext;
	ourContext = nullptr;
	if (QR_Render::ourDestroyedHook == &QR_ExpContext::Destroy)
		QR_Render::ourDestroyedHook = nullptr;
}

// Keeps the address, not the value, and aType must match what lies there, because QR_ExpVar casts
// by it. Keywords, register names and names beginning with OBJECT are recognised first, and among
// equal names the first added wins.
void QR_ExpContext::AddVariable(const char* aName, void* anAddress, QR_ExpVarType aType)
{
	Variable variable;
	variable.myType = aType;
	variable.myAddress = anAddress;
	variable.myName = aName;
	myVariables.Add(std::move(variable));
}

// Returns the position after the expression, or null on failure. The caller owns the tree in
// aResultOut, which can be null on success too, when the text is an object reference. aText must
// be writable, as PrivParse puts terminators into it for a while.
char* QR_ExpContext::Parse(char* aText, QR_ExpFunc*& aResultOut)
{
	aResultOut = nullptr;
	char* end = PrivParse(aText, aResultOut, 0);
	if (!end)
		QC_ERROR("Expression not parsed: %s", aText);
	return end;
}

QR_ExpFunc* QR_ExpContext::PrivMakeLeaf(const char* aToken, bool& anErrorFlag)
{
	if ((aToken[0] == 'S' || aToken[0] == 's') && (aToken[1] == 'T' || aToken[1] == 't') && IsDigit(aToken[2]))
	{
		s32 number = 0;
		// Stops once the number is out of range, so a long row of digits cannot overflow it.
		for (const char* digit = aToken + 2; IsDigit(*digit) && number < ourRegisterCount; ++digit)
			number = number * 10 + (*digit - '0');
		if (number >= ourRegisterCount)
		{
			QC_ERROR("Expression register out of range: %s", aToken);
			anErrorFlag = true;
			return nullptr;
		}
		return new QR_ExpVar(QR_EXP_VAR_FLOAT, &myRegisters[number]);
	}
	// A constant has to begin with a digit or a minus sign; ".5" is looked up as a variable.
	if (IsDigit(aToken[0]) || aToken[0] == '-')
		return new QR_ExpConstant(QC_ParseFloat(aToken));
	for (const Variable& variable : myVariables)
	{
		if (QC_EqualsNoCase(aToken, variable.myName.c_str()))
			return new QR_ExpVar(variable.myType, variable.myAddress);
	}
	QC_ERROR("Expression names an unknown variable: \"%s\"", aToken);
	anErrorFlag = true;
	return nullptr;
}

char* QR_ExpContext::PrivParse(char* aText, QR_ExpFunc*& aResultOut, s32 aDepth)
{
	aResultOut = nullptr;
	// Bounds the recursion here and, with it, the depth of the trees that are later evaluated and
	// deleted.
	if (aDepth > ourMaxDepth)
	{
		QC_ERROR("Expression nested deeper than %d", ourMaxDepth);
		return nullptr;
	}
	char* token = SkipBlanks(aText);
	char* end = token;
	while (*end != '\0' && *end != '(' && *end != ')' && *end != ',')
		++end;
	// The token is cut out in place for the name lookups, and the delimiter is put back before any
	// return, so errors can print the whole text.
	const char delimiter = *end;
	*end = '\0';

	// An object reference ("OBJECT<name>.<member>") makes no node; its
	// arguments are parsed and dropped.
	const bool objectFlag = QC_CompareNoCaseN(token, "OBJECT", 6) == 0;
	s32 argumentCount = 0;
	bool errorFlag = false;
	QR_ExpFunc* node = nullptr;
	if (objectFlag)
		node = new QR_ExpNull();
	else if (const Keyword* keyword = FindKeyword(token))
	{
		node = keyword->myMake();
		argumentCount = keyword->myArgumentCount;
	}
	else
		node = PrivMakeLeaf(token, errorFlag);
	*end = delimiter;
	if (errorFlag)
		return nullptr;

	char* position = end;
	if (delimiter == '(')
	{
		++position;
		for (;;)
		{
			position = SkipBlanks(position);
			if (*position == '\0')
				break;
			// An empty list such as NULL() is accepted only before the first argument has been
			// added; in ADD(1,) the parenthesis is parsed as an argument with an empty name.
			if (*position == ')' && node->GetChildCount() == 0)
			{
				++position;
				break;
			}
			QR_ExpFunc* child = nullptr;
			position = PrivParse(position, child, aDepth + 1);
			if (!position)
			{
				delete node;
				return nullptr;
			}
			// The child is null for an object reference, which then does not count as an argument.
			// When AddChild fails it has already freed the child, so only the node is left to
			// delete.
			if (child && !node->AddChild(child))
			{
				QC_ERROR("Expression %.*s has more than 255 arguments", s32(end - token), token);
				delete node;
				return nullptr;
			}
			position = SkipBlanks(position);
			if (*position == ',')
				++position;
			else if (*position == ')')
			{
				++position;
				break;
			}
			else if (*position != '\0')
			{
				QC_ERROR("Expression has '%c' after an argument", *position);
				delete node;
				return nullptr;
			}
		}
	}
	// The placeholder node only gathered the arguments so that they could be freed together; the
	// position after them lets the caller go on.
	if (objectFlag)
	{
		delete node;
		return position;
	}
	// Leaves have a minimum of 0, so a variable passes with or without an argument.
	if (node->GetChildCount() < argumentCount)
	{
		QC_ERROR("Expression %.*s takes %d arguments, has %d", s32(end - token), token, argumentCount, node->GetChildCount());
		delete node;
		return nullptr;
	}
	aResultOut = node;
	return position;
}
