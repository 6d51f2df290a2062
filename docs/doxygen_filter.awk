# Doxygen input filter for brivel's headers.
#
# The headers are commented in plain // comments, written for people reading the header.
# This filter shows them to Doxygen as documentation without anyone having to write them
# twice: the comment block at the top of a header becomes the file's description, a //
# line before a declaration becomes ///, and a // comment after a declaration on the same
# line becomes ///<. Comments already written as /// or //! and lint markers (NOLINT) are
# left as they are. Apart from the one "@file" line, line numbers are kept.

BEGIN { in_file_header = 1 }

function leading_comment(line) { return line ~ /^[ \t]*\/\/([^\/!]|$)/ }

{
  line = $0
  if (in_file_header) {
    if (leading_comment(line)) {
      if (!file_doc_started) { print "/// @file"; file_doc_started = 1 }
      sub(/\/\//, "///", line)
      print line
      next
    }
    if (line !~ /^[ \t]*$/) in_file_header = 0
  }
  if (leading_comment(line)) {
    sub(/\/\//, "///", line)
  } else if (line ~ /[;,{}][ \t]*\/\/[^\/!]/ && line !~ /NOLINT/) {
    sub(/[ \t]*\/\/[ \t]?/, "  ///< ", line)
  }
  print line
}
