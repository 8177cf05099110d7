#pragma once
// Quandel: lab requests and their templates.
using manage_asr_template_t = int (*)(int* template_id);
