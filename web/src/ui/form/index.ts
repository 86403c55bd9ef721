export { FieldIcon, type Icon } from './FieldIcon';
export { EmailField } from './EmailField';
export { MessageBox, type FormMessage } from './MessageBox';
export { SubmitButton } from './SubmitButton';
export { FieldError, TextField, type TextFieldProps } from './TextField';
export { BRAND_TEXT, FIELD, REQUIRED_MARK } from './styles';
