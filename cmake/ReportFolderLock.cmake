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
  ClinicMonthTest.StatisticianCalculatesTheRegistryThroughTheRegistryLibrary)
foreach(t IN LISTS ${CORVINA_LOCK_PROGRAM}_TESTS)
  if(t IN_LIST corvina_report_folder_tests)
    set_tests_properties("${t}" PROPERTIES RESOURCE_LOCK CorvinaDefaultReportFolder)
  endif()
endforeach()
