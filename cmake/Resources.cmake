# Resources made at build time into the build tree's resource folder, which the bundle searches.

# The template logbook: an empty logbook made from the schema SQL by a small host tool.
set(BENTHAR_LOGBOOK_SCHEMA ${CMAKE_SOURCE_DIR}/Resources/database/LogbookSchema.sql)
set(BENTHAR_TEMPLATE_LOGBOOK ${BENTHAR_BUILD_RESOURCES}/Logbook.sql)

add_executable(benthar_make_template_logbook ${CMAKE_SOURCE_DIR}/tools/MakeTemplateLogbook.cpp)
target_link_libraries(benthar_make_template_logbook PRIVATE PkgConfig::SQLITE3)

add_custom_command(
  OUTPUT ${BENTHAR_TEMPLATE_LOGBOOK}
  COMMAND benthar_make_template_logbook ${BENTHAR_LOGBOOK_SCHEMA} ${BENTHAR_TEMPLATE_LOGBOOK}
  DEPENDS benthar_make_template_logbook ${BENTHAR_LOGBOOK_SCHEMA}
  COMMENT "Making the template logbook from ${BENTHAR_LOGBOOK_SCHEMA}"
  VERBATIM)

# The template of the push schedule store, made the same way.
set(BENTHAR_PUSH_SCHEMA ${CMAKE_SOURCE_DIR}/Resources/database/PushNotificationDBSchema.sql)
set(BENTHAR_TEMPLATE_PUSH_DB ${BENTHAR_BUILD_RESOURCES}/PushNotificationDB.sql)
add_custom_command(
  OUTPUT ${BENTHAR_TEMPLATE_PUSH_DB}
  COMMAND benthar_make_template_logbook ${BENTHAR_PUSH_SCHEMA} ${BENTHAR_TEMPLATE_PUSH_DB}
  DEPENDS benthar_make_template_logbook ${BENTHAR_PUSH_SCHEMA}
  COMMENT "Making the push schedule template from ${BENTHAR_PUSH_SCHEMA}"
  VERBATIM)

add_custom_target(benthar_generated_resources ALL DEPENDS ${BENTHAR_TEMPLATE_LOGBOOK} ${BENTHAR_TEMPLATE_PUSH_DB})
