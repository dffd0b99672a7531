# Included by CTest after a test program's discovered tests. A library
# loaded from Bin finds its templates in the Report folder beside the test
# programs (build/Report), which no test can move: the tests that put a
# template there and those that expect none run one at a time.
cmake_policy(SET CMP0057 NEW)
set(corvina_report_folder_tests
  ServiceMenu.LoadXmlRowLoadsThePair
  PelloraLibrary.EachSubstitutionIsReachedByItsCode
  PelloraLibrary.EachCorrectionIsReachedByItsCode
  PelloraLibrary.EachDispensarisationExportIsReachedByItsCode
  OssidLibrary.HostCallingOrderOnTheSharedConnection
  VantrelMenu.RegisterOfRenderedServicesShowsItsPreview
  ClinicMonthTest.StatisticianRunsTheDataCheckFromTheMainMenu
  ClinicMonthTest.StatisticianCalculatesTheRegistryThroughTheRegistryLibrary
  ClinicMonthTest.StatisticianWritesTheAccountFilesFromTheRegistryWindow
  # The operations twice at once: those that print their journal, and the
  # loads that compare what the run alone showed with what A's run shows.
  OperationTwiceTest.TwoWorkstationsLoadTheSameFileOnce
  OperationTwiceTest.ASecondStartWhileALoadRunsIsRefused
  OperationLockTable/EachLockedOperationTwiceAtOnce.Row/SERVICE_11
  OperationLockTable/EachLockedOperationTwiceAtOnce.Row/SERVICE_14
  OperationLockTable/EachLockedOperationTwiceAtOnce.Row/SERVICE_15
  OperationLockTable/EachLockedOperationTwiceAtOnce.Row/SERVICE_18)
# The reference-book load dialog reads the books of Init/XML beside the
# program folder: the tests that fill that folder run one at a time.
set(corvina_init_xml_tests
  ServiceMenu.LoadRefStdRowListsAndLoadsTheBooks
  ClinicMonthTest.AdministratorLoadsTheReferenceBooksThroughTheLoadDialog
  OperationLockTable/EachLockedOperationTwiceAtOnce.Row/SERVICE_0
  OperationLockTable/EachLockedOperationTwiceAtOnce.Row/REFWORKENV_LOAD)
foreach(t IN LISTS ${CORVINA_LOCK_PROGRAM}_TESTS)
  # A test run again as a program role (name/RL_...) shares the folder too;
  # a value-parameterised test is named without the value its name shows.
  string(REGEX REPLACE " +# GetParam\\(\\) = .*$" "" base "${t}")
  string(REGEX REPLACE "/RL_[A-Z]+$" "" base "${base}")
  if(base IN_LIST corvina_report_folder_tests)
    set_tests_properties("${t}" PROPERTIES RESOURCE_LOCK CorvinaDefaultReportFolder)
  endif()
  if(base IN_LIST corvina_init_xml_tests)
    set_tests_properties("${t}" PROPERTIES RESOURCE_LOCK CorvinaInitXmlFolder)
  endif()
endforeach()
