# The fuzz entry points: fuzz/fuzz_<name>.cpp, each with its seed corpus in fuzz/corpus/<name>/.
set(YUNXIU_FUZZ_TARGETS
  settings_file search_history list_file value_list tree_file article_header content_parser
  ruled_table full_text bmp_decoder jpeg_decoder illustration page_image)
set(YUNXIU_FUZZ_LIBS yunxiu_render yunxiu_startup yunxiu_search yunxiu_store yunxiu_testsupport)
