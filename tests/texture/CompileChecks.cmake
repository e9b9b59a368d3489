# The opcode table's compile-time checks, held to their word: MalformedOpcodeRows.cpp
# builds as it stands, and each malformed row in it stops the build with the
# message of the check it breaks.
set(MALFORMED_ROWS ${CMAKE_CURRENT_LIST_DIR}/MalformedOpcodeRows.cpp)
set(MALFORMED_ROWS_COMPILE ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
    -I${PROJECT_SOURCE_DIR}/src ${MALFORMED_ROWS})

add_test(NAME OpcodeTableChecks.AcceptAWellFormedTable COMMAND ${MALFORMED_ROWS_COMPILE})
set_tests_properties(OpcodeTableChecks.AcceptAWellFormedTable PROPERTIES LABELS compile)

# Test name, macro, words of the message.
set(MALFORMED_ROW_CASES
    RefuseANinthPlainByte NINTH_BYTE "more plain bytes than DecodedOperation::bytes holds"
    RefuseAThirdColour THIRD_COLOUR "more Colour operands than DecodedOperation::colours holds"
    RefuseARowWithAnotherOpcodeNumber WRONG_NUMBER "must carry opcode number K"
    RefuseASecondGradient SECOND_GRADIENT "DecodedOperation holds one of each"
    RefuseBitsBeforeTheSize BITS_BEFORE_SIZE "a Bits operand needs a Size before it"
    RefuseLimitsOnALayer LIMITS_ON_A_LAYER "only Bytes operands take a repeat or limits"
    RefuseAnEmptyRange EMPTY_RANGE "minimum <= maximum"
    RefuseAnOperandWithoutALabel NO_LABEL "every operand needs a label"
    RefuseARowWithoutAnOperator NO_OPERATOR "deleted (function|constructor)"
    RefuseARowWithOperandsWithoutAnOperator NO_OPERATOR_WITH_OPERANDS "deleted (function|constructor)"
    RefuseARowWithoutAName NO_NAME "every opcode row needs a name"
    RefuseTwoRowsOfOneName SAME_NAME "two opcode rows share a name"
    RefuseASeventhOperand SEVENTH_OPERAND "more operands than OpcodeInfo::operands holds"
    RefuseARowWithoutAWorkEstimate NO_WORK "deleted (function|constructor)"
    RefuseARowThatDoesNotSayWhatItDoes NO_ABOUT "needs a line on what it does"
    RefuseTakingTheSizeOfNoSource RESIZE_WITHOUT_SOURCE "needs a Layer operand"
    RefuseResizingBesideASize RESIZE_BESIDE_A_SIZE "cannot also resize otherwise")
list(LENGTH MALFORMED_ROW_CASES count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
    math(EXPR m "${i} + 1")
    math(EXPR w "${i} + 2")
    list(GET MALFORMED_ROW_CASES ${i} name)
    list(GET MALFORMED_ROW_CASES ${m} macro)
    list(GET MALFORMED_ROW_CASES ${w} words)
    add_test(NAME OpcodeTableChecks.${name} COMMAND ${MALFORMED_ROWS_COMPILE} -D${macro})
    set_tests_properties(OpcodeTableChecks.${name} PROPERTIES LABELS compile
        PASS_REGULAR_EXPRESSION "${words}")
endforeach()
