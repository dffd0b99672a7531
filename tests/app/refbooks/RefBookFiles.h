#pragma once
// The exchange files of the reference books' loads, as the tests write them.
#include <QByteArray>

// Professions 3 Врач and 2 Бухгалтер-ревизор.
inline QByteArray ProfessXml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PROFESS><REC PRFS_CD=\"3\" PRFS_NAME=\"Врач\"/>"
         "<REC PRFS_CD=\"2\" PRFS_NAME=\"Бухгалтер-ревизор\"/></PROFESS>";
}

// Harmful factors 4 Физика (its root) and 4.3 Свет under it.
inline QByteArray WorkEnvXml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<FACTHRM><REC WRKENV_LEV=\"1\" WRKENV_CD=\"4.3\" WRKENV_CD_PAR=\"4\" WRKENV_NAME=\"Свет\" WRKENV_FREQ=\"6\" "
         "WRKENV_DT_BEG=\"01.01.2000\"/><REC WRKENV_LEV=\"0\" WRKENV_CD=\"4\" WRKENV_NAME=\"Физика\" WRKENV_FREQ=\"3\" "
         "WRKENV_DT_BEG=\"01.01.2000\"/></FACTHRM>";
}
